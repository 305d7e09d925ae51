#pragma once
// The character set of a GEDCOM file, found from its byte order mark, its CHAR line or its
// version, and the file's text decoded to UTF-8 so that the line reader sees one encoding.
#include <string>
#include <string_view>

#include "gedcom/import_log.h"

namespace kr {

enum class GedcomCharacterSet { Utf8, Utf16Le, Utf16Be, Ascii, Ansi, Ansel, Latin1, Macintosh,
                                Ibmpc };

struct DecodedGedcom {
  std::string text;  // UTF-8, without a byte order mark
  GedcomCharacterSet set = GedcomCharacterSet::Utf8;
  std::string found_by;  // what said so: "byte order mark", "CHAR line", ...
  std::string version;   // the header's GEDC VERS as written; empty when it has none
};

DecodedGedcom DecodeGedcomFile(std::string_view bytes, ImportLog& log);
const char* CharacterSetName(GedcomCharacterSet set);

// ANSEL text as UTF-8: a combining mark, which ANSEL writes before its letter, follows it.
std::string AnselToUtf8(std::string_view bytes);

}  // namespace kr
