#include "platform/input.h"

#include <cctype>
#include <deque>

#include "platform/presenter.h"
#include "platform/program_exit.h"
#include "platform/text_screen.h"

namespace kr {
namespace {

struct PendingKey {
  uint16_t code;
  uint8_t shift_state;
};

std::deque<PendingKey> g_keys;
MouseState g_mouse;

// Moves presenter input into the key queue; a mouse change ends the pump so that callers
// polling the button state see every press.
void Pump() {
  for (;;) {
    InputEvent event = CurrentPresenter().Poll();
    if (event.kind == InputEvent::Kind::None) return;
    if (event.kind == InputEvent::Kind::Key) {
      g_keys.push_back({event.key_code, event.shift_state});
      continue;
    }
    g_mouse = {event.left_down, event.right_down, event.row, event.column};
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
  g_keys.pop_front();
  return code;
}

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

MouseState CurrentMouse() {
  if (g_keys.empty()) Pump();
  return g_mouse;
}

MouseState LastMouseState() { return g_mouse; }

void RefreshScreen() { CurrentPresenter().Show(Screen(), true); }

void NoteScreenOutput() { CurrentPresenter().Show(Screen(), false); }

void SoundBell() { CurrentPresenter().Bell(); }

std::string ReadLine(std::string_view prompt, size_t max_length) {
  PrintText(prompt);
  const int row = Screen().cursor_row;
  const int start = Screen().wrap_pending ? kScreenColumns : Screen().cursor_column;
  const size_t width = static_cast<size_t>(kScreenColumns - start);  // one cell for the cursor
  std::string text;
  auto draw = [&] {
    std::string_view shown(text);
    if (shown.size() > width) shown.remove_prefix(shown.size() - width);
    LocateCursor(row, start);
    PrintText(std::string(shown) + std::string(width + 1 - shown.size(), ' '));
    LocateCursor(row, start + static_cast<int>(shown.size()));
  };
  SetCursorVisible(true);
  draw();
  for (;;) {
    uint16_t key = BlockForKey();
    if (key == kKeyEnter) break;
    if (key == kKeyBackspace) {
      if (!text.empty()) text.pop_back();
    } else if (key == kKeyEsc) {
      text.clear();
    } else if (key >= 32 && key <= 255) {
      if (text.size() < max_length) text += static_cast<char>(key);
    } else {
      continue;
    }
    draw();
  }
  LineEnd();
  return text;
}

namespace {

// A number as a line input reads it: blanks around it allowed, an optional sign, digits.
bool ParseWholeNumber(std::string_view text, int64_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  size_t end = text.size();
  while (end > i && text[end - 1] == ' ') --end;
  if (i == end) {
    value = 0;
    return true;
  }
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  if (i == end) return false;
  int64_t result = 0;
  for (; i < end; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    int digit = text[i] - '0';
    result = result > (INT64_MAX - digit) / 10 ? INT64_MAX : result * 10 + digit;
  }
  value = negative ? -result : result;
  return true;
}

}  // namespace

int64_t ReadNumber(std::string_view prompt) {
  for (;;) {
    std::string answer = ReadLine(std::string(prompt) + "? ");
    int64_t value = 0;
    if (ParseWholeNumber(answer, value)) return value;
    PrintLine("Redo from start");
  }
}

}  // namespace kr
