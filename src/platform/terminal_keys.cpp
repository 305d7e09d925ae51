#include "platform/terminal_keys.h"

#include <curses.h>
#include <term.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "platform/cp437.h"
#include "platform/input.h"

namespace kr {
namespace {

struct CursesKeyEntry {
  int curses_key;
  PcKey pc_key;
};

// Keypad keys (A1, A3, C1, C3) and the vt220 names Find and Select are the same keys on
// terminals that report them so; shifted movement keys are the PC's own keys with the shift
// flag, as the BIOS reports them.
constexpr CursesKeyEntry kCursesKeys[] = {
    {KEY_UP, {kKeyUp}},
    {KEY_DOWN, {kKeyDown}},
    {KEY_LEFT, {kKeyLeft}},
    {KEY_RIGHT, {kKeyRight}},
    {KEY_HOME, {kKeyHome}},
    {KEY_END, {kKeyEnd}},
    {KEY_PPAGE, {kKeyPageUp}},
    {KEY_NPAGE, {kKeyPageDown}},
    {KEY_IC, {kKeyInsert}},
    {KEY_DC, {kKeyDelete}},
    {KEY_A1, {kKeyHome}},
    {KEY_A3, {kKeyPageUp}},
    {KEY_C1, {kKeyEnd}},
    {KEY_C3, {kKeyPageDown}},
    {KEY_FIND, {kKeyHome}},
    {KEY_SELECT, {kKeyEnd}},
    {KEY_SR, {kKeyUp, kShiftFlagLeftShift}},
    {KEY_SF, {kKeyDown, kShiftFlagLeftShift}},
    {KEY_SLEFT, {kKeyLeft, kShiftFlagLeftShift}},
    {KEY_SRIGHT, {kKeyRight, kShiftFlagLeftShift}},
    {KEY_SHOME, {kKeyHome, kShiftFlagLeftShift}},
    {KEY_SEND, {kKeyEnd, kShiftFlagLeftShift}},
    {KEY_SPREVIOUS, {kKeyPageUp, kShiftFlagLeftShift}},
    {KEY_SNEXT, {kKeyPageDown, kShiftFlagLeftShift}},
    {KEY_SIC, {kKeyInsert, kShiftFlagLeftShift}},
    {KEY_SDC, {kKeyDelete, kShiftFlagLeftShift}},
    {KEY_BTAB, {kKeyShiftTab, kShiftFlagLeftShift}},
    {KEY_ENTER, {kKeyEnter}},
    {KEY_BACKSPACE, {kKeyBackspace}},
    {KEY_F(1), {59 * 256}},
    {KEY_F(2), {60 * 256}},
    {KEY_F(3), {61 * 256}},
    {KEY_F(4), {62 * 256}},
    {KEY_F(5), {63 * 256}},
    {KEY_F(6), {64 * 256}},
    {KEY_F(7), {65 * 256}},
    {KEY_F(8), {66 * 256}},
    {KEY_F(9), {67 * 256}},
    {KEY_F(10), {68 * 256}},
    {KEY_F(11), {133 * 256}},
    {KEY_F(12), {134 * 256}},
};

// Keys that terminfo names only as extended capabilities, if at all, with the sequences the
// common terminals send for them (xterm and tmux first, then rxvt).
struct ExtraKeyEntry {
  const char* terminfo_name;
  std::array<const char*, 2> sequences;
  PcKey pc_key;
};

constexpr ExtraKeyEntry kExtraKeys[] = {
    {"kLFT5", {"\033[1;5D", "\033Od"}, {kKeyCtrlLeft, kShiftFlagCtrl}},
    {"kRIT5", {"\033[1;5C", "\033Oc"}, {kKeyCtrlRight, kShiftFlagCtrl}},
};

// A curses number above every predefined key that no sequence is bound to yet (curses numbers
// the terminal's own extended keys from KEY_MAX + 1 on).
int UnusedCursesKey() {
  int code = KEY_MAX + 1;
  while (true) {
    char* bound = keybound(code, 0);
    if (bound == nullptr) return code;
    std::free(bound);
    ++code;
  }
}

std::vector<CursesKeyEntry>& BoundExtraKeys() {
  static std::vector<CursesKeyEntry> bound;
  return bound;
}

void BindCursesKey(int curses_key, PcKey pc_key) {
  for (const auto& entry : BoundExtraKeys()) {
    if (entry.curses_key == curses_key) return;
  }
  BoundExtraKeys().push_back({curses_key, pc_key});
}

// The sequence's existing curses number, or a new one bound to it; 0 when it clashes with a
// longer or shorter sequence curses already knows.
int CursesKeyOfSequence(const char* sequence) {
  int existing = key_defined(sequence);
  if (existing > 0) return existing;
  if (existing < 0) return 0;
  int code = UnusedCursesKey();
  return define_key(sequence, code) == OK ? code : 0;
}

}  // namespace

PcKey PcKeyOfCursesKey(int curses_key) {
  for (const auto& entry : kCursesKeys) {
    if (entry.curses_key == curses_key) return entry.pc_key;
  }
  for (const auto& entry : BoundExtraKeys()) {
    if (entry.curses_key == curses_key) return entry.pc_key;
  }
  return {};
}

PcKey PcKeyOfCharacter(char32_t character) {
  if (character == 0) return {};
  if (character == '\n') return {kKeyEnter};
  if (character == 0x7F) return {kKeyBackspace};
  if (character < 0x20) return {static_cast<uint16_t>(character)};
  int byte = UnicodeToCp437(character);
  // The PC's control-code glyphs (smileys, arrows) are not keys the keyboard can type; as
  // codes they would read as Ctrl keys.
  if (byte < 0x20 || byte == 0x7F) byte = '?';
  return {static_cast<uint16_t>(byte)};
}

char32_t TypedCharacter(char32_t character) {
  const bool control = character < 0x20 || (character >= 0x7F && character < 0xA0);
  return control || character > 0x10FFFF ? 0 : character;
}

void BindExtraTerminalKeys() {
  for (const auto& extra : kExtraKeys) {
    std::vector<const char*> sequences(extra.sequences.begin(), extra.sequences.end());
    const char* described = tigetstr(extra.terminfo_name);
    if (described != nullptr && described != reinterpret_cast<char*>(-1)) {
      sequences.insert(sequences.begin(), described);
    }
    for (const char* sequence : sequences) {
      if (int code = CursesKeyOfSequence(sequence)) BindCursesKey(code, extra.pc_key);
    }
  }
}

}  // namespace kr
