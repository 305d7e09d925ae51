#pragma once
// The shaded background with the program's title and the trademark notice over which every
// menu is drawn; painting it also wipes whatever the screen held before.

#include <cstdint>
#include <string>
#include <string_view>

namespace kr {

// Leaves the colours 7 on 0 and the cursor after the last text printed.
void ShowTitleScreen();

// The tree held as written that is open, named on row 24 of every title screen from now on (a
// GEDCOM file: "royal.ged, 3010 people"), so that the menus drawn over it say which tree they
// work on; empty for a PAF database, whose title screen names nothing.
void NameOpenTree(std::string_view caption);
// "royal.ged, 3010 people": the file's name without its directory, and how many people it holds.
std::string OpenTreeCaption(std::string_view path, int64_t people);

}  // namespace kr
