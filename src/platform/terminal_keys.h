#pragma once
// What the terminal sends, turned into the PC key codes the program compares with: the
// character code for ordinary keys, scan code x 256 for extended keys. The tables are data in
// terminal_keys.cpp; curses key numbers are plain ints here so that no caller needs curses.
#include <cstdint>

namespace kr {

// BIOS shift flags, as a PC reports them beside a key.
inline constexpr uint8_t kShiftFlagLeftShift = 0x02;
inline constexpr uint8_t kShiftFlagCtrl = 0x04;

struct PcKey {
  uint16_t code = 0;  // 0: the terminal key has no PC equivalent and is dropped
  uint8_t shift_state = 0;
};

// A curses function-key number (KEY_UP, KEY_F(1), ...), including the numbers that
// BindExtraTerminalKeys gave to keys terminfo does not name.
PcKey PcKeyOfCursesKey(int curses_key);

// A character the terminal delivered as text (typed or pasted, already decoded from UTF-8):
// control codes as the PC keyboard gives them, Delete as Backspace, line feed as Enter, other
// characters as their CP437 byte, "?" for characters the PC set lacks.
PcKey PcKeyOfCharacter(char32_t character);
// The character itself when it is one to type into a text; 0 for a control code.
char32_t TypedCharacter(char32_t character);

// Gives curses key numbers to the modified arrows that many terminal descriptions leave out
// (Ctrl-Left and Ctrl-Right, which the search form uses for word moves). Needs a started
// curses screen; calling it again is harmless.
void BindExtraTerminalKeys();

}  // namespace kr
