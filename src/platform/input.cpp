#include "platform/input.h"

#include <deque>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/pc_text.h"
#include "platform/presenter.h"
#include "platform/program_exit.h"
#include "platform/text_screen.h"
#include "platform/unicode_text.h"

namespace kr {
namespace {

struct PendingKey {
  uint16_t code;
  uint8_t shift_state;
  char32_t character;
};

std::deque<PendingKey> g_keys;
char32_t g_taken_character = 0;
MouseState g_mouse;
int g_wheel_notches = 0;

// Moves presenter input into the key queue; a mouse change ends the pump so that callers
// polling the button state see every press.
void Pump() {
  for (;;) {
    InputEvent event = CurrentPresenter().Poll();
    if (event.kind == InputEvent::Kind::None) return;
    if (event.kind == InputEvent::Kind::Key) {
      g_keys.push_back({event.key_code, event.shift_state, event.character});
      continue;
    }
    if (event.wheel != 0) {
      g_wheel_notches += event.wheel;
    } else {
      g_mouse = {event.left_down, event.right_down, event.row, event.column};
    }
    return;
  }
}

}  // namespace

bool KeyWaiting() {
  if (g_keys.empty()) Pump();
  return !g_keys.empty();
}

uint16_t PeekKey() { return KeyWaiting() ? g_keys.front().code : 0; }

uint8_t PeekShiftState() { return KeyWaiting() ? g_keys.front().shift_state : 0; }

uint16_t TakeKey() {
  if (!KeyWaiting()) return 0;
  uint16_t code = g_keys.front().code;
  g_taken_character = g_keys.front().character;
  g_keys.pop_front();
  return code;
}

char32_t TakenCharacter() { return g_taken_character; }

uint16_t BlockForKey() {
  for (;;) {
    if (KeyWaiting()) return TakeKey();
    BlockForInput();
  }
}

void BlockForInput() {
  if (InterruptRequested()) EndProgram(InterruptExitStatus());
  RefreshScreen();
  CurrentPresenter().WaitForInput();
}

MouseState LastMouseState() { return g_mouse; }

int TakeWheelNotches() {
  const int notches = g_wheel_notches;
  g_wheel_notches = 0;
  return notches;
}

void RefreshScreen() { CurrentPresenter().Show(Screen(), true); }

void NoteScreenOutput() { CurrentPresenter().Show(Screen(), false); }

bool ScreenIsShown() { return CurrentPresenter().ShowsScreen(); }

void SoundBell() { CurrentPresenter().Bell(); }

namespace {

// The line input of ReadLine and ReadUtf8Line. any_character takes each character as the
// terminal typed it; otherwise as the PC character of its key, which is what a PAF text holds.
std::u32string ReadCharacters(std::string_view prompt, size_t max_length, bool any_character) {
  PrintText(prompt);
  const int row = Screen().cursor_row;
  const int start = Screen().wrap_pending ? kScreenColumns : Screen().cursor_column;
  const int width = kScreenColumns - start;  // one cell for the cursor
  std::u32string text;
  // Cells the text does not cover keep what was there before the prompt (a menu's background
  // pattern), so a shorter answer gives them back instead of blanking them in the prompt's colours.
  std::vector<ScreenCell> before;
  for (int column = start; column <= kScreenColumns; ++column) before.push_back(CellAt(row, column));
  auto draw = [&] {
    // The end of the text, as many whole characters as the row holds.
    size_t first = text.size();
    int columns = 0;
    while (first > 0 && columns + CharacterColumns(text[first - 1]) <= width) {
      columns += CharacterColumns(text[--first]);
    }
    for (size_t i = 0; i < before.size(); ++i) CellAt(row, start + static_cast<int>(i)) = before[i];
    LocateCursor(row, start);
    PrintUtf8(CharactersToUtf8(std::u32string_view(text).substr(first)));
    LocateCursor(row, start + columns);
  };
  SetCursorVisible(true);
  draw();
  for (;;) {
    const uint16_t key = BlockForKey();
    if (key == kKeyEnter) break;
    if (key == kKeyBackspace) {
      if (!text.empty()) text.pop_back();
    } else if (key == kKeyEsc) {
      text.clear();
    } else if (key >= 32 && key <= 255) {
      const char32_t typed = any_character ? TakenCharacter() : 0;
      if (text.size() < max_length) {
        text += typed != 0 ? typed : Cp437ToUnicode(static_cast<uint8_t>(key));
      }
    } else {
      continue;
    }
    draw();
  }
  LineEnd();
  return text;
}

}  // namespace

std::string ReadLine(std::string_view prompt, size_t max_length) {
  return Utf8ToCp437(CharactersToUtf8(ReadCharacters(prompt, max_length, false)));
}

std::string ReadUtf8Line(std::string_view prompt, size_t max_length) {
  return CharactersToUtf8(ReadCharacters(prompt, max_length, true));
}

int64_t ReadNumber(std::string_view prompt, int row, int column) {
  // Each new try starts from the row as it was, so the refused answer is gone from it.
  std::vector<ScreenCell> before;
  for (int c = column; c <= kScreenColumns; ++c) before.push_back(CellAt(row, c));
  for (;;) {
    for (size_t i = 0; i < before.size(); ++i) CellAt(row, column + static_cast<int>(i)) = before[i];
    LocateCursor(row, column);
    std::string answer = ReadLine(std::string(prompt) + "? ");
    if (std::optional<int64_t> value = ParseWholeNumber(answer)) return *value;
    LocateCursor(row + 1, column);
    PrintText("Redo from start");
  }
}

}  // namespace kr
