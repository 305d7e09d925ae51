#pragma once
// The key queue and mouse state over the current presenter. Key codes: the character code for
// ordinary keys, scan code x 256 for extended keys.
#include <cstdint>
#include <string>
#include <string_view>

namespace kr {

inline constexpr uint16_t kKeyEnter = 13;
inline constexpr uint16_t kKeyEsc = 27;
inline constexpr uint16_t kKeyBackspace = 8;
inline constexpr uint16_t kKeyTab = 9;
inline constexpr uint16_t kKeyShiftTab = 15 * 256;
inline constexpr uint16_t kKeyUp = 72 * 256;
inline constexpr uint16_t kKeyDown = 80 * 256;
inline constexpr uint16_t kKeyLeft = 75 * 256;
inline constexpr uint16_t kKeyRight = 77 * 256;
inline constexpr uint16_t kKeyHome = 71 * 256;
inline constexpr uint16_t kKeyEnd = 79 * 256;
inline constexpr uint16_t kKeyPageUp = 73 * 256;
inline constexpr uint16_t kKeyPageDown = 81 * 256;
inline constexpr uint16_t kKeyInsert = 82 * 256;
inline constexpr uint16_t kKeyDelete = 83 * 256;
inline constexpr uint16_t kKeyCtrlLeft = 115 * 256;
inline constexpr uint16_t kKeyCtrlRight = 116 * 256;
inline constexpr uint16_t kKeyF1 = 59 * 256;  // F1-F10 are scan codes 59-68
inline constexpr uint16_t kKeyF2 = 60 * 256;

struct MouseState {
  bool left_down = false;
  bool right_down = false;
  int row = 1;
  int column = 1;
};

// Takes in what the presenter has, one mouse change at a time so that a press is seen before
// its release; returns true when a key is waiting.
bool KeyWaiting();
// The waiting key without removing it; 0 when none.
uint16_t PeekKey();
uint8_t PeekShiftState();
// Removes and returns the waiting key; 0 when none.
uint16_t TakeKey();
// The character of the key TakeKey returned last, as typed (a letter the PC set lacks too);
// 0 after an extended key or a control key.
char32_t TakenCharacter();
// Shows the screen, then blocks until a key arrives and returns it (never 0).
uint16_t BlockForKey();
// Shows the screen, then blocks until some input may be there (for polling loops).
void BlockForInput();
// The notches the mouse wheel turned since the last call (negative: up), and forgets them.
int TakeWheelNotches();
// The mouse state as the last KeyWaiting took it in, taking in nothing more: a
// poll that has just found no key reads the same moment's button state, so a press queued
// right before its release is not skipped.
MouseState LastMouseState();

// Draws the screen now; output calls it unforced so the presenter can throttle.
void RefreshScreen();
void NoteScreenOutput();
// False while nobody sees the screen (the command-line mode): line output then only reaches
// the line transcript, and no cell is drawn.
bool ScreenIsShown();

void SoundBell();

// Line input at the cursor: echo, Backspace, Esc clears, Enter ends. Text longer than the rest
// of the row scrolls within it. At most max_length characters are taken.
std::string ReadLine(std::string_view prompt, size_t max_length = 1024);
// The same for a text in any script, as the terminal types it: UTF-8, at most max_length
// characters, a text wider than the rest of the row scrolling within it by whole characters.
std::string ReadUtf8Line(std::string_view prompt, size_t max_length = 1024);
// A whole number at row, column, the "? " prompt after the text. Text that is not a number is
// answered with "Redo from start" on the row below and the question is asked again in its own
// place, so mistyped answers never scroll the screen. An empty entry is 0.
int64_t ReadNumber(std::string_view prompt, int row, int column);

}  // namespace kr
