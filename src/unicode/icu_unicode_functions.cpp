// The Unicode functions of GEDCOM texts by the ICU library: the whole of the module that the
// program loads, and linked straight into the test programs.
#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

#include "gedcom/unicode_functions.h"

namespace kr {
namespace {

std::u32string CodePoints(const icu::UnicodeString& text) {
  std::u32string points;
  points.reserve(static_cast<size_t>(text.length()));
  for (int32_t at = 0; at < text.length();) {
    const UChar32 cp = text.char32At(at);
    at += U16_LENGTH(cp);
    points += static_cast<char32_t>(cp);
  }
  return points;
}

std::string ToUtf8(std::string_view bytes, const char* set_name) {
  const icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), set_name);
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

std::u32string Composed(std::string_view utf8) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  if (U_SUCCESS(status)) text = nfc->normalize(text, status);
  return CodePoints(text);
}

std::unique_ptr<icu::Transliterator> MadeTransliterator(const char* id) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> made(
      icu::Transliterator::createInstance(id, UTRANS_FORWARD, status));
  if (U_FAILURE(status)) made.reset();
  return made;
}

std::u32string Transliterated(const icu::Transliterator* transliterator, char32_t cp) {
  icu::UnicodeString text(static_cast<UChar32>(cp));
  if (transliterator) transliterator->transliterate(text);
  return CodePoints(text);
}

std::u32string LatinSpelling(char32_t cp) {
  // Made once, when the first letter needs it; without it every letter stays as it is.
  static const std::unique_ptr<icu::Transliterator> transliterator =
      MadeTransliterator("Any-Latin; Latin-ASCII");
  return Transliterated(transliterator.get(), cp);
}

std::u32string LatinAscii(char32_t cp) {
  // A tenth of the other's making: it holds the Latin letters' rules alone.
  static const std::unique_ptr<icu::Transliterator> transliterator =
      MadeTransliterator("Latin-ASCII");
  return Transliterated(transliterator.get(), cp);
}

constexpr UnicodeFunctions kIcuFunctions = {ToUtf8, Composed, LatinSpelling, LatinAscii};

}  // namespace
}  // namespace kr

extern "C" __attribute__((visibility("default"))) const kr::UnicodeFunctions*
kr_unicode_functions() {
  return &kr::kIcuFunctions;
}
