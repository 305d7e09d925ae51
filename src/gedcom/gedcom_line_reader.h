#pragma once
// GEDCOM text as lines: "level [@xref@] TAG [value]", with CONC and CONT joined into the line
// they continue. Works on text already decoded to UTF-8; every delimiter is ASCII.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gedcom/import_log.h"

namespace kr {

inline constexpr size_t kLongestGedcomLine = 4096;

// xref and tag point into the text the line was read from.
struct GedcomLine {
  int32_t number = 0;  // physical line of the file, from 1
  int level = 0;
  std::string_view xref;  // with its @ signs; empty when none
  std::string_view tag;
  std::string value;
  // Lines below this one that were counted, not kept (see GedcomKeepsBelow).
  int32_t lines_not_kept = 0;
};

// A value without the blanks, tabs and line breaks around it.
std::string_view Trimmed(std::string_view text);

// A physical line of blanks and tabs only, which every reader passes over.
inline bool IsBlankLine(std::string_view physical) {
  return physical.find_first_not_of(" \t") == std::string_view::npos;
}

// Splits one physical line (without its line end); nullopt when it has no level or no tag.
std::optional<GedcomLine> ParseGedcomLine(std::string_view text);

// Calls take(line_number, text) for each physical line; CR, LF and CR LF all end a line.
template <typename Take>
void ForEachPhysicalLine(std::string_view text, Take take) {
  int32_t number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    if (!take(++number, text.substr(start, end - start))) return;
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
}

// The lines of the file a piece at a time, so that the import never holds all of them: piece[0]
// is the level 0 line of a record, and the rest of the piece one whole line at level 1 with
// every line below it (none when the record has no lines below it, or when the record ends).
// A record's pieces come one after the other; each line of a piece is final, its continuations
// joined, except piece[0], which a later continuation may still extend. Every record comes at
// least once.
using GedcomPieceSink = std::function<void(const std::vector<GedcomLine>& piece)>;
// Whether the lines below a level 1 line of the record are wanted one by one; when not, they
// are only counted into the line's lines_not_kept, so that a line the reader does not take,
// with millions of lines below it, costs no memory.
using GedcomKeepsBelow = std::function<bool(const GedcomLine& record, const GedcomLine& line)>;

// Lines that cannot be read, levels that jump (with the lines below them), over-long lines and
// continuations without a line to continue are logged; CONC is logged as out of place when
// conc_allowed is false (GEDCOM 7.0 has only CONT).
void ReadGedcomLines(std::string_view text, bool conc_allowed, ImportLog& log,
                     const GedcomPieceSink& take, const GedcomKeepsBelow& keeps_below);

}  // namespace kr
