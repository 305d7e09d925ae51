#include "gedcom/character_sets.h"

// The library's UTF-8 macros only: the conversions that need the library itself are in the
// Unicode module.
#include <unicode/utf8.h>

#include <array>
#include <utility>

#include "gedcom/gedcom_line_reader.h"
#include "gedcom/unicode_module.h"
#include "platform/pc_text.h"

namespace kr {
namespace {

struct HeadFacts {
  std::string char_value;
  std::string version;
};

// CHAR and GEDC.VERS from the header; the header's lines are ASCII in every set that has no
// byte order mark.
HeadFacts ReadHead(std::string_view text) {
  HeadFacts facts;
  int records = 0;
  bool in_gedc = false;
  ForEachPhysicalLine(text, [&](int32_t, std::string_view physical) {
    std::optional<GedcomLine> line = ParseGedcomLine(physical);
    if (!line) return true;
    if (line->level == 0 && ++records > 1) return false;
    if (line->level == 1) {
      in_gedc = line->tag == "GEDC";
      if (line->tag == "CHAR" && facts.char_value.empty()) facts.char_value = line->value;
    } else if (line->level == 2 && in_gedc && line->tag == "VERS") {
      facts.version = line->value;
    }
    return true;
  });
  auto trim = [](std::string& text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  };
  trim(facts.char_value);
  trim(facts.version);
  return facts;
}

std::optional<GedcomCharacterSet> SetOfCharValue(const std::string& value) {
  static const std::array<std::pair<std::string_view, GedcomCharacterSet>, 16> kNames = {{
      {"UTF-8", GedcomCharacterSet::Utf8},
      {"UTF8", GedcomCharacterSet::Utf8},
      // Without a byte order mark a file that says UNICODE but reads as ASCII is UTF-8.
      {"UNICODE", GedcomCharacterSet::Utf8},
      {"ASCII", GedcomCharacterSet::Ascii},
      {"ANSI", GedcomCharacterSet::Ansi},
      {"WINDOWS-1252", GedcomCharacterSet::Ansi},
      {"CP1252", GedcomCharacterSet::Ansi},
      {"IBM WINDOWS", GedcomCharacterSet::Ansi},
      {"ANSEL", GedcomCharacterSet::Ansel},
      {"LATIN1", GedcomCharacterSet::Latin1},
      {"ISO-8859-1", GedcomCharacterSet::Latin1},
      {"ISO8859-1", GedcomCharacterSet::Latin1},
      {"MACINTOSH", GedcomCharacterSet::Macintosh},
      {"IBMPC", GedcomCharacterSet::Ibmpc},
      {"IBM DOS", GedcomCharacterSet::Ibmpc},
      {"CP437", GedcomCharacterSet::Ibmpc},
  }};
  const std::string upper = ToCapitals(value);
  for (const auto& [name, set] : kNames) {
    if (upper == name) return set;
  }
  return std::nullopt;
}

bool IsValidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t at = 0;
  while (at < length) {
    if (bytes[at] < 0x80) {
      ++at;
      continue;
    }
    UChar32 cp = 0;
    U8_NEXT(bytes, at, length, cp);
    if (cp < 0) return false;
  }
  return true;
}

// The bytes of a file without a byte order mark that is UTF-16 all the same: its first line
// begins with "0", which is a zero byte on one side.
std::optional<GedcomCharacterSet> Utf16WithoutMark(std::string_view bytes) {
  if (bytes.size() < 2) return std::nullopt;
  if (bytes[0] == '0' && bytes[1] == '\0') return GedcomCharacterSet::Utf16Le;
  if (bytes[0] == '\0' && bytes[1] == '0') return GedcomCharacterSet::Utf16Be;
  return std::nullopt;
}

const char* IcuName(GedcomCharacterSet set) {
  switch (set) {
    case GedcomCharacterSet::Utf16Le: return "UTF-16LE";
    case GedcomCharacterSet::Utf16Be: return "UTF-16BE";
    // Bytes above 127 in a file that says ASCII are nearly always ANSI.
    case GedcomCharacterSet::Ascii:
    case GedcomCharacterSet::Ansi: return "windows-1252";
    case GedcomCharacterSet::Latin1: return "ISO-8859-1";
    case GedcomCharacterSet::Macintosh: return "macintosh";
    case GedcomCharacterSet::Ibmpc: return "ibm-437";
    default: return "UTF-8";
  }
}

// Bytes below 0x80 of a single-byte set are the same characters in UTF-8, except three control
// codes that the library's IBM PC table exchanges (0x1A, 0x1C and 0x7F).
bool ReadsAsItself(std::string_view bytes, GedcomCharacterSet set) {
  if (set == GedcomCharacterSet::Utf16Le || set == GedcomCharacterSet::Utf16Be) return false;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) return false;
    if (set == GedcomCharacterSet::Ibmpc && (byte == 0x1A || byte == 0x1C || byte == 0x7F)) {
      return false;
    }
  }
  return true;
}

std::string ConvertToUtf8(std::string_view bytes, GedcomCharacterSet set) {
  if (set == GedcomCharacterSet::Utf8) return std::string(bytes);
  if (set == GedcomCharacterSet::Ansel) return AnselToUtf8(bytes);
  if (ReadsAsItself(bytes, set)) return std::string(bytes);
  const UnicodeFunctions* unicode = UnicodeModule();
  if (unicode == nullptr) return {};  // the import fails for want of the module
  return unicode->to_utf8(bytes, IcuName(set));
}

}  // namespace

const char* CharacterSetName(GedcomCharacterSet set) {
  switch (set) {
    case GedcomCharacterSet::Utf8: return "UTF-8";
    case GedcomCharacterSet::Utf16Le: return "UTF-16 (little-endian)";
    case GedcomCharacterSet::Utf16Be: return "UTF-16 (big-endian)";
    case GedcomCharacterSet::Ascii: return "ASCII";
    case GedcomCharacterSet::Ansi: return "ANSI (code page 1252)";
    case GedcomCharacterSet::Ansel: return "ANSEL";
    case GedcomCharacterSet::Latin1: return "ISO 8859-1";
    case GedcomCharacterSet::Macintosh: return "Macintosh";
    case GedcomCharacterSet::Ibmpc: return "IBM PC (code page 437)";
  }
  return "";
}

DecodedGedcom DecodeGedcomFile(std::string_view bytes, ImportLog& log) {
  DecodedGedcom decoded;
  std::optional<GedcomCharacterSet> marked;
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    marked = GedcomCharacterSet::Utf8;
    bytes.remove_prefix(3);
  } else if (bytes.starts_with("\xFF\xFE")) {
    marked = GedcomCharacterSet::Utf16Le;
    bytes.remove_prefix(2);
  } else if (bytes.starts_with("\xFE\xFF")) {
    marked = GedcomCharacterSet::Utf16Be;
    bytes.remove_prefix(2);
  } else if ((marked = Utf16WithoutMark(bytes))) {
    decoded.found_by = "zero bytes";
  }
  if (marked) {
    decoded.set = *marked;
    if (decoded.found_by.empty()) decoded.found_by = "byte order mark";
    decoded.text = ConvertToUtf8(bytes, decoded.set);
    decoded.version = ReadHead(decoded.text).version;
    return decoded;
  }
  const HeadFacts head = ReadHead(bytes);
  decoded.version = head.version;
  std::optional<GedcomCharacterSet> named;
  if (!head.char_value.empty()) named = SetOfCharValue(head.char_value);
  if (named) {
    decoded.set = *named;
    decoded.found_by = "CHAR line";
  } else if (head.version.starts_with("7")) {
    decoded.set = GedcomCharacterSet::Utf8;
    decoded.found_by = "GEDCOM 7";
  } else {
    decoded.set = IsValidUtf8(bytes) ? GedcomCharacterSet::Utf8 : GedcomCharacterSet::Ansi;
    decoded.found_by = "the bytes, for want of a CHAR line";
    if (!head.char_value.empty()) {
      decoded.found_by = "the bytes, for want of a known CHAR";
      log.Add(0, ImportLoss::UnreadableCharacter,
              "CHAR " + head.char_value + " is no character set known here; read as " +
                  CharacterSetName(decoded.set));
    }
  }
  decoded.text = ConvertToUtf8(bytes, decoded.set);
  return decoded;
}

}  // namespace kr
