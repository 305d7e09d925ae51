#include "gedcom/latin_key.h"

#include <algorithm>
#include <unordered_map>

#include "gedcom/unicode_module.h"
#include "platform/unicode_text.h"

namespace kr {
namespace {

// The ASCII spelling of cp, empty when it has none; remembered, as an index meets the same
// letters again and again.
const std::string& AsciiSpelling(const UnicodeFunctions& unicode, char32_t cp) {
  static std::unordered_map<char32_t, std::string> spellings;
  const auto found = spellings.find(cp);
  if (found != spellings.end()) return found->second;
  std::string spelling;
  for (const char32_t letter : unicode.latin_ascii(cp)) {
    if (letter >= 0x80) return spellings[cp] = std::string();
    spelling += static_cast<char>(letter);
  }
  return spellings[cp] = spelling;
}

}  // namespace

std::string LatinAsciiKey(std::string_view utf8) {
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; })) {
    return std::string(utf8);
  }
  const UnicodeFunctions* unicode = UnicodeModule();
  if (unicode == nullptr) return std::string(utf8);
  std::string key;
  key.reserve(utf8.size());
  for (const char32_t cp : unicode->composed(utf8)) {
    if (cp < 0x80) {
      key += static_cast<char>(cp);
      continue;
    }
    const std::string& spelling = AsciiSpelling(*unicode, cp);
    if (spelling.empty()) {
      AppendUtf8(key, cp);
    } else {
      key += spelling;
    }
  }
  return key;
}

}  // namespace kr
