#pragma once
// The cursor's shape on terminals that can set it, so that overwrite mode looks different from
// insert mode as on the PC. Needs a started curses screen; kept apart from the presenter because
// the terminfo header defines macros named like ordinary words.
namespace kr {

// A block for the PC's large cursor, an underline for its normal one; nothing on terminals
// without the capability.
void ShapeTerminalCursor(bool block);
// The terminal's own cursor shape again.
void ResetTerminalCursorShape();

}  // namespace kr
