#include "tree/utf8_text.h"

#include <unicode/utf8.h>

#include <cstdint>
#include <algorithm>
#include <cstring>

namespace kr {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the valid sequence at at, 0 when there is none.
int32_t SequenceAt(const uint8_t* bytes, int32_t at, int32_t length) {
  const int32_t start = at;
  UChar32 code_point = 0;
  U8_NEXT(bytes, at, length, code_point);
  return code_point < 0 ? 0 : at - start;
}

}  // namespace

bool IsUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  size_t at = 0;
  while (at < text.size()) {
    // Eight letters of ASCII at a time: the bulk of nearly every file.
    if (at + 8 <= text.size()) {
      uint64_t word = 0;
      std::memcpy(&word, bytes + at, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        at += 8;
        continue;
      }
    }
    if (bytes[at] < 0x80) {
      ++at;
      continue;
    }
    // U8_NEXT counts in int32_t: a window of the text around the sequence.
    const size_t window = std::min<size_t>(text.size() - at, 4);
    const int32_t length = SequenceAt(bytes + at, 0, static_cast<int32_t>(window));
    if (length == 0) return false;
    at += static_cast<size_t>(length);
  }
  return true;
}

std::string RepairedUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  std::string repaired;
  repaired.reserve(text.size() + text.size() / 8);
  size_t at = 0;
  while (at < text.size()) {
    if (bytes[at] < 0x80) {
      repaired += text[at++];
      continue;
    }
    const size_t window = std::min<size_t>(text.size() - at, 4);
    const int32_t length = SequenceAt(bytes + at, 0, static_cast<int32_t>(window));
    if (length == 0) {
      repaired += kReplacement;
      ++at;
    } else {
      repaired.append(text.substr(at, static_cast<size_t>(length)));
      at += static_cast<size_t>(length);
    }
  }
  return repaired;
}

}  // namespace kr
