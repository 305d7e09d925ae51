#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace kr {
namespace {

// Every byte, alone and amid plain text, becomes the UTF-8 of its glyph and comes back.
TEST(Cp437, EveryByteBecomesItsGlyphAndComesBack) {
  std::string all_bytes;
  for (int b = 0; b < 256; ++b) all_bytes += static_cast<char>(b);
  const std::string text = "SMITH, John " + all_bytes + " - s";
  const std::string utf8 = Cp437ToUtf8(text);
  EXPECT_EQ(Utf8ToCp437(utf8), text);
  EXPECT_EQ(Cp437ToUtf8("\x82mile \xC9\xCD\xBB"), "\u00E9mile \u2554\u2550\u2557");
  EXPECT_EQ(Cp437ToUtf8("\x01\x7F"), "\u263A\u2302");
  EXPECT_EQ(Cp437ToUtf8("\x9C 5"), "\u00A3 5");

  // Written into a block, from every start within a word of eight, the same bytes come out and
  // nothing past their end is touched but the one byte of room asked for.
  for (size_t start = 0; start < 9; ++start) {
    const std::string_view part = std::string_view(text).substr(start);
    std::string block(3 * part.size() + 1 + 16, '#');
    char* end = WriteCp437AsUtf8(block.data(), part);
    const auto written = static_cast<size_t>(end - block.data());
    EXPECT_EQ(block.substr(0, written), Cp437ToUtf8(part)) << start;
    EXPECT_EQ(block.substr(3 * part.size() + 1), std::string(16, '#')) << start;
  }
}

}  // namespace
}  // namespace kr
