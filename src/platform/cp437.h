#pragma once
// The PC character set (code page 437): every text of the system is single-byte CP437;
// the host sees UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace kr {

char32_t Cp437ToUnicode(uint8_t byte);
// The CP437 byte whose glyph is cp, or -1 when the character set has none.
int UnicodeToCp437(char32_t cp);
std::string Cp437ToUtf8(std::string_view text);
// Cp437ToUtf8 at out, which has room for three bytes a character and one more; returns where the
// text ends there. For a stream of lines written into one block.
char* WriteCp437AsUtf8(char* out, std::string_view text);
// Characters without a CP437 glyph become "?".
std::string Utf8ToCp437(std::string_view text);

}  // namespace kr
