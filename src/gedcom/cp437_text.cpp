#include "gedcom/cp437_text.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>
#include <unordered_map>

#include "platform/cp437.h"

namespace kr {
namespace {

// The Latin letters of a character: Ł as L, Œ as OE, Cyrillic and Greek spelt out. Made once,
// when the first text needs it; a code point's spelling is remembered.
class Transliteration {
 public:
  const std::string& SpellingOf(UChar32 cp) {
    auto found = spellings_.find(cp);
    if (found != spellings_.end()) return found->second;
    if (!transliterator_) {
      UErrorCode status = U_ZERO_ERROR;
      transliterator_.reset(icu::Transliterator::createInstance(
          "Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
      if (U_FAILURE(status)) transliterator_.reset();
    }
    icu::UnicodeString text(cp);
    if (transliterator_) transliterator_->transliterate(text);
    std::string spelling;
    for (int32_t at = 0; at < text.length();) {
      const UChar32 letter = text.char32At(at);
      at += U16_LENGTH(letter);
      const int byte = UnicodeToCp437(static_cast<char32_t>(letter));
      // Nothing in the code page, or the character unchanged: no spelling.
      if (byte < 0 || letter == cp) return spellings_[cp] = std::string();
      spelling += static_cast<char>(byte);
    }
    // A combining mark that no letter took spells as nothing, which still counts as a change.
    if (spelling.empty()) spelling = std::string(1, '\0');
    return spellings_[cp] = spelling;
  }

 private:
  std::unique_ptr<icu::Transliterator> transliterator_;
  std::unordered_map<UChar32, std::string> spellings_;
};

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80 || static_cast<unsigned char>(c) < 0x20) {
      return false;
    }
  }
  return true;
}

}  // namespace

Cp437Text ToCp437Text(std::string_view utf8) {
  Cp437Text result;
  if (IsAscii(utf8)) {
    result.text = std::string(utf8);
    return result;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  if (U_SUCCESS(status)) text = nfc->normalize(text, status);
  static Transliteration transliteration;
  for (int32_t at = 0; at < text.length();) {
    const UChar32 cp = text.char32At(at);
    at += U16_LENGTH(cp);
    if (cp < 0x20 || cp == 0x7F) {
      result.text += ' ';
      continue;
    }
    const int byte = UnicodeToCp437(static_cast<char32_t>(cp));
    if (byte >= 0) {
      result.text += static_cast<char>(byte);
      continue;
    }
    const std::string& spelling = transliteration.SpellingOf(cp);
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
