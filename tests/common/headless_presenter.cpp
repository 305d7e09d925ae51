#include "common/screen_rows.h"
#include "common/headless_presenter.h"

#include <utility>

#include "platform/cp437.h"
#include "platform/unicode_text.h"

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
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    Key(byte, byte >= 0x20 && byte != 0x7F ? Cp437ToUnicode(byte) : 0);
  }
}

void HeadlessPresenter::TypeUtf8(std::string_view text) {
  for (const char32_t character : Utf8ToCharacters(text)) {
    // Control codes are the keys of their own codes, as the terminal gives them.
    if (character < 0x20) {
      Key(static_cast<uint16_t>(character));
      continue;
    }
    const int byte = UnicodeToCp437(character);
    Key(static_cast<uint16_t>(byte >= 0x20 && byte != 0x7F ? byte : '?'), character);
  }
}

void HeadlessPresenter::Key(uint16_t code, char32_t character) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.key_code = code;
  event.character = character;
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

void HeadlessPresenter::Wheel(int notches, int row, int column) {
  InputEvent event;
  event.kind = InputEvent::Kind::Mouse;
  event.row = row;
  event.column = column;
  event.wheel = notches;
  events_.push_back(event);
}

std::vector<std::string> ScreenLines() {
  std::vector<std::string> lines;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string text = RowUtf8(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    lines.push_back(std::move(text));
  }
  return lines;
}

std::string ScreenText() {
  std::string text;
  for (const auto& line : ScreenLines()) text += line + "\n";
  return text;
}

}  // namespace kr
