#pragma once
// What the terminal description says the terminal can do. Kept apart from the presenter because
// the terminfo header defines macros named like ordinary words.
namespace kr {

// True when TERM names a terminal that terminfo knows and that can place the cursor; asked
// before curses starts, which cannot give back all it took when it fails.
bool TerminalCanShowMenus();

// The cursor's shape, so that overwrite mode looks different from insert mode as on the PC: a
// block for the PC's large cursor, an underline for its normal one; nothing on terminals
// without the capability. Needs a started curses screen.
void ShapeTerminalCursor(bool block);
// The terminal's own cursor shape again.
void ResetTerminalCursorShape();

}  // namespace kr
