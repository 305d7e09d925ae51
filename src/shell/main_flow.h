#pragma once
// The interactive program: title screen, database choice, the output and starting-individual
// menus, until the user leaves.
#include <string>

namespace kr {

// command_tail: the database directory given on the command line, or empty.
int RunInteractive(const std::string& command_tail);

}  // namespace kr
