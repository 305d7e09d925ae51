#pragma once
// The shaded background with the program's title and the trademark notice over which every
// menu is drawn; painting it also wipes whatever the screen held before.

namespace kr {

// Leaves the colours 7 on 0 and the cursor after the last text printed.
void ShowTitleScreen();

}  // namespace kr
