#include "gedcom/gedcom_line_reader.h"

#include <fmt/core.h>

namespace kr {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipBlanks(std::string_view text, size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

size_t WordEnd(std::string_view text, size_t at) {
  while (at < text.size() && !IsBlank(text[at])) ++at;
  return at;
}

// A cut that would split a UTF-8 sequence backs up to the sequence's first byte.
std::string_view CutAt(std::string_view text, size_t length) {
  // The byte at length is the first one cut off. If it is a continuation byte the cut falls inside
  // a character, so a two-byte letter cut after its first byte is left out whole.
  if (text.size() <= length) return text;
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return text.substr(0, length);
}

// "@@" stands for one "@" in a text value; a pointer keeps its signs.
std::string UnescapedValue(std::string_view value) {
  std::string result(value);
  if (value.find("@@") == std::string_view::npos) return result;
  std::string unescaped;
  for (size_t i = 0; i < result.size(); ++i) {
    unescaped += result[i];
    // Skipping the second sign makes pairs count from the left: "@@@@" becomes "@@" and "@@@" also
    // becomes "@@".
    if (result[i] == '@' && i + 1 < result.size() && result[i + 1] == '@') ++i;
  }
  return unescaped;
}

}  // namespace

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

// Gives nothing for a line without a level and a tag. "0 @I1@ INDI" yields level 0, xref "@I1@"
// with its signs, tag INDI and an empty value. The line number is left for the caller to set.
std::optional<GedcomLine> ParseGedcomLine(std::string_view text) {
  size_t at = SkipBlanks(text, 0);
  size_t level_end = at;
  while (level_end < text.size() && IsDigit(text[level_end])) ++level_end;
  // At most two digits are taken, so the level cannot pass 99 and needs no check for overflow.
  if (level_end == at || level_end - at > 2) return std::nullopt;
  if (level_end < text.size() && !IsBlank(text[level_end])) return std::nullopt;
  GedcomLine line;
  for (size_t i = at; i < level_end; ++i) line.level = line.level * 10 + (text[i] - '0');
  at = SkipBlanks(text, level_end);
  if (at < text.size() && text[at] == '@') {
    const size_t end = WordEnd(text, at);
    // Three characters are the least that leave a name between the two signs.
    if (end - at < 3 || text[end - 1] != '@') return std::nullopt;
    line.xref = text.substr(at, end - at);
    at = SkipBlanks(text, end);
  }
  const size_t tag_end = WordEnd(text, at);
  if (tag_end == at) return std::nullopt;
  line.tag = text.substr(at, tag_end - at);
  for (char c : line.tag) {
    const bool word = IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!word) return std::nullopt;
  }
  // One delimiter separates the tag from its value; further blanks belong to the value.
  if (tag_end < text.size()) line.value = UnescapedValue(text.substr(tag_end + 1));
  return line;
}

void ReadGedcomLines(std::string_view text, bool conc_allowed, ImportLog& log,
                     const GedcomPieceSink& take, const GedcomKeepsBelow& keeps_below) {
  // Where last_at_level points for a line that was counted, not kept.
  constexpr size_t kNotKept = static_cast<size_t>(-1);
  bool keeping_below = true;  // the lines below the level 1 line taken last are kept
  // The record's level 0 line, then the lines of its level 1 line taken last.
  std::vector<GedcomLine> piece;
  // Where the last line taken at each level stands in piece, for the continuations below it.
  std::vector<size_t> last_at_level;
  bool skipping = false;  // the lines below a line whose level jumped
  bool record_given = false;  // the record's level 0 line has reached take
  const auto give_piece = [&](bool record_ends) {
    if (piece.size() > 1) {
      take(piece);
      record_given = true;
      piece.resize(1);
    }
    if (record_ends && !piece.empty() && !record_given) take(piece);
  };
  ForEachPhysicalLine(text, [&](int32_t number, std::string_view physical) {
    if (IsBlankLine(physical)) return true;
    if (physical.size() > kLongestGedcomLine) {
      log.Add(number, ImportLoss::LineCut,
              fmt::format("{} characters, the rest after {} left out", physical.size(),
                          kLongestGedcomLine));
      physical = CutAt(physical, kLongestGedcomLine);
    }
    std::optional<GedcomLine> line = ParseGedcomLine(physical);
    if (!line) {
      log.Add(number, ImportLoss::LineNotUnderstood,
              "no level number and tag: \"" + std::string(CutAt(physical, 60)) + "\"");
      return true;
    }
    line->number = number;
    const int deepest_allowed = last_at_level.empty() ? 0 : static_cast<int>(last_at_level.size());
    if (line->level > deepest_allowed) {
      if (!skipping) {
        log.Add(number, ImportLoss::LevelJump,
                fmt::format("level {} where {} is the deepest allowed; skipped with the lines "
                            "below it",
                            line->level, deepest_allowed));
        skipping = true;
      }
      return true;
    }
    skipping = false;
    if (line->tag == "CONC" || line->tag == "CONT") {
      if (line->level == 0 || !line->xref.empty()) {
        log.Add(number, ImportLoss::Continuation, std::string(line->tag) + " continues no line; skipped");
        return true;
      }
      if (line->tag == "CONC" && !conc_allowed) {
        log.Add(number, ImportLoss::Continuation,
                "CONC is not part of GEDCOM 7.0; joined all the same");
      }
      const size_t at = last_at_level[line->level - 1];
      if (at == kNotKept) return true;
      GedcomLine& continued = piece[at];
      if (line->tag == "CONT") continued.value += '\n';
      continued.value += line->value;
      return true;
    }
    // A line at level 0 or 1 ends the piece before it: nothing can continue its lines now.
    if (line->level <= 1) give_piece(line->level == 0);
    if (line->level == 0) {
      piece.clear();
      record_given = false;
    }
    last_at_level.resize(line->level + 1);
    if (line->level >= 2 && !keeping_below) {
      ++piece.back().lines_not_kept;
      last_at_level[line->level] = kNotKept;
      return true;
    }
    if (line->level == 1) keeping_below = keeps_below(piece.front(), *line);
    last_at_level[line->level] = piece.size();
    piece.push_back(std::move(*line));
    return true;
  });
  give_piece(true);
}

}  // namespace kr
