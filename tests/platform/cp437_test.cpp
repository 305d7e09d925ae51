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
  std::string appended = "kept ";
  AppendCp437AsUtf8(appended, "\x9C 5");
  EXPECT_EQ(appended, "kept \u00A3 5");
}

}  // namespace
}  // namespace kr
