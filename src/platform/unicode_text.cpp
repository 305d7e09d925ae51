#include "platform/unicode_text.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/pc_text.h"

namespace kr {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Folded letters that keep a stroke or a join, as their base letters; empty for any other.
std::string_view BaseLettersOf(char32_t letter) {
  switch (letter) {
    case U'ø': return "o";
    case U'ł': return "l";
    case U'đ': return "d";
    case U'ħ': return "h";
    case U'ŧ': return "t";
    case U'ı': return "i";
    case U'ŀ': return "l";
    case U'ƀ': return "b";
    case U'ƶ': return "z";
    case U'æ': return "ae";
    case U'œ': return "oe";
    default: return {};
  }
}

}  // namespace

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

DecodedCharacter DecodeUtf8At(std::string_view text, size_t at) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at);
  utf8proc_int32_t character = 0;
  const utf8proc_ssize_t length =
      utf8proc_iterate(bytes, static_cast<utf8proc_ssize_t>(text.size() - at), &character);
  if (length <= 0 || character < 0) return {kReplacement, 1};
  return {static_cast<char32_t>(character), static_cast<size_t>(length)};
}

void AppendUtf8(std::string& out, char32_t character) {
  utf8proc_uint8_t bytes[4];
  const utf8proc_ssize_t length =
      utf8proc_encode_char(static_cast<utf8proc_int32_t>(character), bytes);
  if (length <= 0) return AppendUtf8(out, kReplacement);
  out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

std::u32string Utf8ToCharacters(std::string_view text) {
  std::u32string characters;
  for (size_t at = 0; at < text.size();) {
    const DecodedCharacter decoded = DecodeUtf8At(text, at);
    characters.push_back(decoded.character);
    at += decoded.length;
  }
  return characters;
}

std::string CharactersToUtf8(std::u32string_view characters) {
  std::string text;
  for (const char32_t character : characters) AppendUtf8(text, character);
  return text;
}

int CharacterColumns(char32_t character) {
  if (character < 0x300) return 1;
  const int width = utf8proc_charwidth(static_cast<utf8proc_int32_t>(character));
  return std::clamp(width, 0, 2);
}

bool IsCombiningMark(char32_t character) {
  if (character < 0x300) return false;
  const utf8proc_category_t category =
      utf8proc_category(static_cast<utf8proc_int32_t>(character));
  return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC ||
         category == UTF8PROC_CATEGORY_ME;
}

int TextColumns(std::string_view text) {
  int columns = 0;
  for (size_t at = 0; at < text.size();) {
    const DecodedCharacter decoded = DecodeUtf8At(text, at);
    columns += CharacterColumns(decoded.character);
    at += decoded.length;
  }
  return columns;
}

int TextColumns(std::u32string_view characters) {
  int columns = 0;
  for (const char32_t character : characters) columns += CharacterColumns(character);
  return columns;
}

size_t FittingBytes(std::string_view text, int columns) {
  size_t at = 0;
  while (at < text.size()) {
    const DecodedCharacter decoded = DecodeUtf8At(text, at);
    const int width = CharacterColumns(decoded.character);
    if (width > columns) break;
    columns -= width;
    at += decoded.length;
  }
  return at;
}

std::string Utf8Capitals(std::string_view text) {
  if (IsAscii(text)) {
    return ToCapitals(text);
  }
  std::string capitals;
  capitals.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const DecodedCharacter decoded = DecodeUtf8At(text, at);
    if (decoded.character == 0xFFFD && text.substr(at, 3) != "\xEF\xBF\xBD") {
      capitals.append(text.substr(at, decoded.length));
    } else {
      AppendUtf8(capitals, static_cast<char32_t>(
                               utf8proc_toupper(static_cast<utf8proc_int32_t>(decoded.character))));
    }
    at += decoded.length;
  }
  return capitals;
}

std::string Utf8ToCp437Letters(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const DecodedCharacter decoded = DecodeUtf8At(text, at);
    at += decoded.length;
    if (const int byte = UnicodeToCp437(decoded.character); byte >= 0) {
      out += static_cast<char>(byte);
      continue;
    }
    if (CharacterColumns(decoded.character) == 0) continue;
    utf8proc_uint8_t* base = nullptr;
    utf8proc_uint8_t bytes[4];
    const utf8proc_ssize_t length =
        utf8proc_encode_char(static_cast<utf8proc_int32_t>(decoded.character), bytes);
    const utf8proc_ssize_t mapped = utf8proc_map(
        bytes, length, &base,
        static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_DECOMPOSE | UTF8PROC_STRIPMARK));
    const std::string_view stripped =
        mapped > 0
            ? std::string_view(reinterpret_cast<const char*>(base), static_cast<size_t>(mapped))
            : std::string_view();
    const int byte =
        stripped.size() == 1 ? UnicodeToCp437(static_cast<unsigned char>(stripped[0])) : -1;
    out += static_cast<char>(byte >= 0 ? byte : '?');
    std::free(base);
  }
  return out;
}

std::string SearchKey(std::string_view text) {
  if (IsAscii(text)) {
    std::string key(text);
    for (char& c : key) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
  }
  utf8proc_uint8_t* folded = nullptr;
  const auto options = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE |
                                                      UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK);
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                   static_cast<utf8proc_ssize_t>(text.size()), &folded, options);
  if (length < 0) {
    // Ill-formed UTF-8: each character as it decodes, so that the rest still compares.
    std::string key;
    for (const char32_t character : Utf8ToCharacters(text)) AppendUtf8(key, character);
    return key == text ? std::string(text) : SearchKey(key);
  }
  const std::string_view marked_off(reinterpret_cast<const char*>(folded),
                                    static_cast<size_t>(length));
  // Letters drawn with a stroke or joined are no letter with a mark to remove, but a reader
  // takes them for their base letters all the same: Østergård is found as ostergard.
  std::string key;
  for (size_t at = 0; at < marked_off.size();) {
    const DecodedCharacter decoded = DecodeUtf8At(marked_off, at);
    at += decoded.length;
    if (const std::string_view base = BaseLettersOf(decoded.character); !base.empty()) {
      key += base;
    } else {
      AppendUtf8(key, decoded.character);
    }
  }
  std::free(folded);
  return key;
}

}  // namespace kr
