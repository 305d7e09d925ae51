#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "gedcom/character_sets.h"
#include "platform/unicode_text.h"

namespace kr {
namespace {

// Bytes 0xA1-0xFE of ANSEL, with the extensions GEDCOM adds (0xBE, 0xBF, 0xCD-0xCF); 0 where
// the set has no character. 0xE0 and above are combining marks.
constexpr std::array<char16_t, 0x5E> kAnselUpperHalf = {
    // 0xA1-0xAF
    0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9, 0x00B7, 0x266D, 0x00AE, 0x00B1,
    0x01A0, 0x01AF, 0x02BC, 0,
    // 0xB0-0xBF
    0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA, 0x0131, 0x00A3, 0x00F0, 0,
    0x01A1, 0x01B0, 0x25A1, 0x25A0,
    // 0xC0-0xCF
    0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF, 0x20AC, 0, 0, 0, 0,
    0x0065, 0x006F, 0x00DF,
    // 0xD0-0xDF
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xE0-0xEF
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307, 0x0308, 0x030C, 0x030A,
    0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,
    // 0xF0-0xFE
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326, 0x031C, 0x032E, 0xFE22,
    0xFE23, 0, 0, 0x0313};

}  // namespace

std::string AnselToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::u16string marks;  // waiting for the letter they belong to
  for (char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    char32_t cp = byte;
    if (byte >= 0x80) {
      cp = byte >= 0xA1 && byte <= 0xFE ? kAnselUpperHalf[byte - 0xA1] : 0;
      if (cp == 0) cp = 0xFFFD;
    }
    if (byte >= 0xE0 && cp != 0xFFFD) {
      marks += static_cast<char16_t>(cp);
      continue;
    }
    // A line end is no letter: marks left before it stay on their line, standing alone.
    if (cp >= 0x20) AppendUtf8(out, cp);
    for (char16_t mark : marks) AppendUtf8(out, mark);
    marks.clear();
    if (cp < 0x20) AppendUtf8(out, cp);
  }
  for (char16_t mark : marks) AppendUtf8(out, mark);
  return out;
}

}  // namespace kr
