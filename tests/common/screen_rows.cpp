#include "common/screen_rows.h"

#include "platform/cp437.h"
#include "platform/text_screen.h"
#include "platform/unicode_text.h"

namespace kr {

std::string RowText(int row) {
  std::string text;
  for (int c = 1; c <= kScreenColumns; ++c) {
    const char32_t character = CellAt(row, c).ch;
    if (character == kWideRightHalf) continue;
    const int byte = UnicodeToCp437(character);
    text += static_cast<char>(byte < 0 ? '?' : byte);
  }
  return text;
}

std::string RowUtf8(int row) {
  std::string text;
  for (int c = 1; c <= kScreenColumns; ++c) {
    const char32_t character = CellAt(row, c).ch;
    if (character != kWideRightHalf) AppendUtf8(text, character);
  }
  return text;
}

}  // namespace kr
