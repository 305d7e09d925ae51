#include "platform/visible_text.h"

#include <fmt/core.h>

namespace kr {

std::string WithVisibleControls(std::string_view text, bool keep_line_ends,
                                bool escape_high_bytes) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool c1 = byte == 0xc2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9f;
    if (c1 && !escape_high_bytes) {
      shown += fmt::format("\\x{:02x}\\x{:02x}", byte, static_cast<unsigned char>(text[++i]));
    } else if ((byte < 0x20 && !(keep_line_ends && byte == '\n')) || byte == 0x7f ||
               (escape_high_bytes && byte >= 0x80)) {
      shown += fmt::format("\\x{:02x}", byte);
    } else {
      shown += text[i];
    }
  }
  return shown;
}

}  // namespace kr
