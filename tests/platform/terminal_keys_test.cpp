/*
 * Checks the two ways a key press becomes a PC key code: from a curses key number and from a
 * Unicode character. Both are tables of input and expected code, with 0 standing for no key. The
 * case name is printed on a mismatch, since the numbers alone would not show which row failed.
 */
#include "platform/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include "platform/input.h"

namespace kr {
namespace {

// Keys without a character carry their scan code in the high byte and 0 in the low one: Up is 72 *
// 256, and F1 is 15104 = 59 * 256. Enter and Backspace keep their plain codes 13 and 8.
struct CursesKeyCase {
  const char* name;
  int curses_key;
  uint16_t code;
};

TEST(TerminalKeys, CursesKeysBecomePcKeyCodes) {
  const CursesKeyCase cases[] = {
      {"Up", KEY_UP, 72 * 256},          {"Down", KEY_DOWN, 80 * 256},
      {"Left", KEY_LEFT, 75 * 256},      {"Right", KEY_RIGHT, 77 * 256},
      {"Home", KEY_HOME, 71 * 256},      {"End", KEY_END, 79 * 256},
      {"PgUp", KEY_PPAGE, 73 * 256},     {"PgDn", KEY_NPAGE, 81 * 256},
      {"Insert", KEY_IC, 82 * 256},      {"Delete", KEY_DC, 83 * 256},
      {"F1", KEY_F(1), 15104},           {"F2", KEY_F(2), 15360},
      {"F10", KEY_F(10), 68 * 256},      {"Shift-Tab", KEY_BTAB, 15 * 256},
      {"keypad Enter", KEY_ENTER, 13},   {"Backspace", KEY_BACKSPACE, 8},
      {"keypad Home", KEY_A1, 71 * 256}, {"keypad PgDn", KEY_C3, 81 * 256},
      {"vt220 Find", KEY_FIND, 71 * 256}, {"Shift-Left", KEY_SLEFT, 75 * 256},
      {"no PC key", KEY_F(30), 0},       {"mouse is no key", KEY_MOUSE, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PcKeyOfCursesKey(c.curses_key).code, c.code) << c.name;
  }
  // Shift-Left and Left share one code, so the shift state is what tells them apart.
  EXPECT_EQ(PcKeyOfCursesKey(KEY_SLEFT).shift_state, kShiftFlagLeftShift);
  EXPECT_EQ(PcKeyOfCursesKey(KEY_LEFT).shift_state, 0);
}

struct CharacterCase {
  const char* name;
  char32_t character;
  uint16_t code;
};

// A character missing from the PC set gives '?', and so does one whose PC code would be taken for
// a control key.
TEST(TerminalKeys, CharactersBecomeCp437Codes) {
  const CharacterCase cases[] = {
      {"Enter", U'\r', kKeyEnter},
      {"line feed of pasted text", U'\n', kKeyEnter},
      {"Delete as Backspace sends it", 0x7F, kKeyBackspace},
      {"Ctrl-H", 8, kKeyBackspace},
      {"Tab", U'\t', kKeyTab},
      {"Esc", 27, kKeyEsc},
      {"Ctrl-Y", 25, 25},
      {"letter keeps its case", U'a', 'a'},
      {"accented letter", U'\u00E9', 130},
      {"box line", U'\u2550', 205},
      {"no-break space", U'\u00A0', 255},
      {"not in the PC set", U'\u20AC', '?'},
      {"a control-code glyph is no Ctrl key", U'\u263A', '?'},
      {"house glyph is no Ctrl-Backspace", U'\u2302', '?'},
      {"nul is no key", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PcKeyOfCharacter(c.character).code, c.code) << c.name;
  }
}

}  // namespace
}  // namespace kr
