#pragma once
// The choice of the database directory: from the command tail, the list of recent directories
// or typed, accepted only when it exists and holds NAME2.DAT.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "opening/database_opening.h"
#include "support/support_block.h"
#include "tree/gedcom_tree.h"
#include "ui/window_menu.h"

namespace kr {

// Returns the database opened, its directory text ending with "\" (in upper case wherever that
// reaches the same directory) moved to the front of the recent list, or nothing when the user
// chose to leave. command_tail is the directory named on the
// command line (tried first on every call until it fails a test); program_path is the running
// program's own path, which places the recent list. With no program path the menu cannot be
// shown and the program ends with "Failed to find original directory".
std::optional<DatabaseOpening> ChooseDatabase(MenuWindow& window, std::string_view hint,
                                              SupportBlock& block, std::string_view command_tail,
                                              std::string_view program_path);

// A refused directory: the lines, an empty line and "Hit any key to try again." on a cleared
// screen, a key, and the screen cleared again.
void SayTryAgain(std::initializer_list<std::string_view> lines);

void SayTryAgain(std::string_view first_line);

// The GEDCOM file (a host path) whose directory of the cache ChooseDatabase returned last;
// empty when it returned a PAF database's own directory.
const std::string& ChosenGedcomFile();
// That file held as written, handed over once.
std::optional<GedcomTree> TakeChosenTree();

}  // namespace kr
