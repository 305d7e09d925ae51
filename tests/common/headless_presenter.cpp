#include "common/headless_presenter.h"

#include "platform/cp437.h"

namespace kr {

InputEvent HeadlessPresenter::Poll() {
  if (events_.empty()) return {};
  InputEvent event = events_.front();
  events_.pop_front();
  return event;
}

void HeadlessPresenter::WaitForInput() {
  if (events_.empty()) {
    throw ScriptExhausted("the program waits for input, but the key script is empty; screen:\n" +
                          ScreenText());
  }
}

void HeadlessPresenter::Type(std::string_view text) {
  for (char c : text) Key(static_cast<uint8_t>(c));
}

void HeadlessPresenter::Key(uint16_t code) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.key_code = code;
  events_.push_back(event);
}

void HeadlessPresenter::Click(int row, int column) {
  InputEvent event;
  event.kind = InputEvent::Kind::Mouse;
  event.row = row;
  event.column = column;
  event.left_down = true;
  events_.push_back(event);
  event.left_down = false;
  events_.push_back(event);
}

std::vector<std::string> ScreenLines() {
  std::vector<std::string> lines;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string text = RowText(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    lines.push_back(Cp437ToUtf8(text));
  }
  return lines;
}

std::string ScreenText() {
  std::string text;
  for (const auto& line : ScreenLines()) text += line + "\n";
  return text;
}

}  // namespace kr
