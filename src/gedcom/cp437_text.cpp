#include "gedcom/cp437_text.h"

#include <unordered_map>

#include "gedcom/unicode_module.h"
#include "platform/cp437.h"
#include "platform/unicode_text.h"

namespace kr {
namespace {

// The code page letters of a character it lacks, from its Latin letters; empty when it has
// none. A code point's spelling is remembered.
const std::string& SpellingOf(char32_t cp) {
  static std::unordered_map<char32_t, std::string> spellings;
  auto found = spellings.find(cp);
  if (found != spellings.end()) return found->second;
  const UnicodeFunctions* unicode = UnicodeModule();
  if (unicode == nullptr) return spellings[cp];  // the import fails for want of the module
  std::string spelling;
  for (char32_t letter : unicode->latin_spelling(cp)) {
    const int byte = UnicodeToCp437(letter);
    // Nothing in the code page, or the character unchanged: no spelling.
    if (byte < 0 || letter == cp) return spellings[cp] = std::string();
    spelling += static_cast<char>(byte);
  }
  // A combining mark that no letter took spells as nothing, which still counts as a change.
  if (spelling.empty()) spelling = std::string(1, '\0');
  return spellings[cp] = spelling;
}

bool AllBytesWithin(std::string_view text, unsigned char low, unsigned char high) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < low || static_cast<unsigned char>(c) > high) return false;
  }
  return true;
}

}  // namespace

Cp437Text ToCp437Text(std::string_view utf8) {
  Cp437Text result;
  // Printable ASCII is the code page's own; DEL is a control character like the others.
  if (AllBytesWithin(utf8, 0x20, 0x7E)) {
    result.text = std::string(utf8);
    return result;
  }
  std::u32string composed;
  if (AllBytesWithin(utf8, 0x00, 0x7F)) {
    // ASCII with control characters is composed already and needs no module.
    composed.assign(utf8.begin(), utf8.end());
  } else {
    const UnicodeFunctions* unicode = UnicodeModule();
    if (unicode == nullptr) return result;  // the import fails for want of the module
    composed = unicode->composed(utf8);
  }
  for (const char32_t cp : composed) {
    if (cp < 0x20 || cp == 0x7F) {
      result.text += ' ';
      continue;
    }
    const int byte = UnicodeToCp437(cp);
    if (byte >= 0) {
      result.text += static_cast<char>(byte);
      continue;
    }
    // A mark left over after composition has no letter of the code page that holds it with
    // its letter ("q" with an acute): the letter stays, the mark goes, as a transliteration
    // drops the marks of the letters it writes.
    if (IsCombiningMark(cp)) {
      result.transliterated = true;
      continue;
    }
    const std::string& spelling = SpellingOf(cp);
    if (spelling.empty()) {
      result.text += '?';
      result.replaced = true;
    } else {
      if (spelling[0] != '\0') result.text += spelling;
      result.transliterated = true;
    }
  }
  return result;
}

}  // namespace kr
