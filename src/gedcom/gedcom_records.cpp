#include "gedcom/gedcom_records.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>

namespace kr {
namespace {

// Records GEDCOM defines that carry nothing the database has a place for.
constexpr std::array<std::string_view, 6> kKnownRecords = {"NOTE", "SOUR",  "OBJE",
                                                           "REPO", "SNOTE", "_LOC"};

// Who sent the file, as HEAD says what wrote it: about the file, not the family, so nothing
// of the family is lost with them (every file of the standard has a SUBM).
bool IsAboutTheFile(std::string_view tag) { return tag == "SUBM" || tag == "SUBN"; }

// Accepts "@I1@" but not "@@", which names nothing, nor "@#DJULIAN@", the form of a calendar
// escape. A space means ordinary text that merely begins and ends with @.
bool IsPointer(const std::string& value) {
  return value.size() >= 3 && value.front() == '@' && value.back() == '@' && value[1] != '#' &&
         value.find(' ') == std::string::npos;
}

// Makes a value fit for one log line: line feeds become spaces and long text is shortened.
std::string Shown(const std::string& text) {
  std::string shown;
  for (char c : text) shown += c == '\n' ? ' ' : c;
  if (shown.size() > 60) {
    // The limit counts bytes, so it can fall inside a UTF-8 character. If byte 60 continues a
    // letter begun at 59, the cut moves back to 59 and the whole letter is dropped.
    size_t cut = 60;
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
    shown = shown.substr(0, cut) + "...";
  }
  return shown;
}

// Reads the records a piece at a time (see ReadGedcomLines): each piece's level 1 line is taken
// into the record it belongs to, or logged, and then the piece is gone.
class RecordReader {
 public:
  explicit RecordReader(ImportLog& log) : log_(log) {}

  void Take(const std::vector<GedcomLine>& piece) {
    lines_ = &piece;
    if (piece.front().number != record_line_) StartRecord(piece.front());
    last_line_ = piece.back().number;
    if (piece.size() > 1) TakeChild(1, piece.size());
  }

  // The lines below a level 1 line are read only for the lines the records take; below any
  // other line they are only counted for the log.
  static bool KeepsBelow(const GedcomLine& record, const GedcomLine& line) {
    static constexpr std::array<std::string_view, 11> kIndividualTakes = {
        "NAME", "SEX", "TITL", "REFN", "BIRT", "CHR", "BAPM", "DEAT", "BURI", "FAMS", "FAMC"};
    static constexpr std::array<std::string_view, 3> kFamilyTakes = {"HUSB", "WIFE", "CHIL"};
    const auto among = [&line](const auto& tags) {
      return std::find(tags.begin(), tags.end(), line.tag) != tags.end();
    };
    if (record.tag == "INDI") return among(kIndividualTakes);
    if (record.tag == "FAM") return among(kFamilyTakes);
    return false;
  }

  GedcomRecords Finish() {
    EndRecord();
    if (!trailer_) {
      log_.Add(last_line_, ImportLoss::FileCutShort,
               "the last line is not 0 TRLR; the file may be cut short");
    }
    return std::move(records_);
  }

 private:
  enum class Kind { Other, Head, Individual, Family };

  void StartRecord(const GedcomLine& line) {
    EndRecord();
    record_line_ = line.number;
    kind_ = Kind::Other;
    if (trailer_) {
      if (!after_trailer_) {
        log_.Add(line.number, ImportLoss::LineNotUnderstood,
                 fmt::format("{} after TRLR; the rest of the file is left out", line.tag));
      }
      after_trailer_ = true;
    } else if (line.tag == "HEAD") {
      kind_ = Kind::Head;
    } else if (IsAboutTheFile(line.tag)) {
    } else if (line.tag == "TRLR") {
      trailer_ = true;
    } else if (line.tag == "INDI") {
      kind_ = Kind::Individual;
      person_ = GedcomIndividual();
      person_.line = line.number;
      person_.xref = std::string(line.xref);
    } else if (line.tag == "FAM") {
      kind_ = Kind::Family;
      family_ = GedcomFamily();
      family_.line = line.number;
      family_.xref = std::string(line.xref);
    } else {
      bool known = false;
      for (std::string_view tag : kKnownRecords) known = known || line.tag == tag;
      log_.Add(line.number, ImportLoss::RecordNotHeld,
               fmt::format("{} {}{}", line.xref, line.tag, known ? "" : " (not a GEDCOM record)"),
               std::string(line.tag));
    }
  }

  void EndRecord() {
    if (kind_ == Kind::Individual) records_.individuals.push_back(std::move(person_));
    if (kind_ == Kind::Family) records_.families.push_back(std::move(family_));
    kind_ = Kind::Other;
  }

  void TakeChild(size_t child, size_t end) {
    const GedcomLine& line = (*lines_)[child];
    switch (kind_) {
      case Kind::Head:
        if (line.tag == "SOUR") records_.source = line.value;
        break;
      case Kind::Individual:
        if (!TakeIndividualLine(line, child, end)) NotHeld(child, end);
        break;
      case Kind::Family:
        if (!TakeFamilyLine(line, child, end)) NotHeld(child, end);
        break;
      case Kind::Other:
        break;
    }
  }

 private:
  // One past the last line below (*lines_)[at].
  size_t SubtreeEnd(size_t at) const {
    size_t end = at + 1;
    while (end < lines_->size() && (*lines_)[end].level > (*lines_)[at].level) ++end;
    return end;
  }

  void NotHeld(size_t at, size_t end) {
    const GedcomLine& line = (*lines_)[at];
    std::string detail(line.tag);
    if (!line.value.empty()) detail += " " + Shown(line.value);
    size_t below = end - at - 1;
    for (size_t counted = at; counted < end; ++counted) below += (*lines_)[counted].lines_not_kept;
    if (below > 0) detail += fmt::format(" (and {} line{} below it)", below, below > 1 ? "s" : "");
    log_.Add(line.number, ImportLoss::DataNotHeld, detail, std::string(line.tag));
  }

  // Calls take(tag, at, end) for each line directly below (*lines_)[at]; take returns false for a
  // line it does not hold, which is then logged with the lines below it.
  template <typename Take>
  void ForEachChild(size_t at, size_t end, Take take) {
    for (size_t child = at + 1; child < end;) {
      const size_t child_end = SubtreeEnd(child);
      if (!take((*lines_)[child], child, child_end)) NotHeld(child, child_end);
      child = child_end;
    }
  }

  // Every line below (*lines_)[at] logged as not held: the sub-lines of a value kept alone.
  void NoneHeldBelow(size_t at, size_t end) {
    // Refuses every child, so each is logged with its own count of lines below.
    ForEachChild(at, end, [](const GedcomLine&, size_t, size_t) { return false; });
  }

  // The first of a kind is taken, a later one is logged as not held.
  static bool TakeFirst(GedcomValue& value, const GedcomLine& line) {
    // Physical lines count from 1, so 0 is free to mean unset, and a line with an empty value
    // still counts as taken.
    if (value.line != 0) return false;
    value = {line.value, line.number};
    return true;
  }

  // The value of a line whose own sub-lines (a REFN's TYPE, say) are not held.
  bool TakeLeaf(GedcomValue& value, size_t at, size_t end) {
    if (!TakeFirst(value, (*lines_)[at])) return false;
    NoneHeldBelow(at, end);
    return true;
  }

  void TakePointer(std::vector<GedcomValue>& pointers, const GedcomLine& line) {
    // GEDCOM 7 writes this for a link that leads nowhere on purpose, so there is nothing to keep
    // or to log.
    if (line.value == "@VOID@") return;
    if (!IsPointer(line.value)) {
      log_.Add(line.number, ImportLoss::LineNotUnderstood,
               fmt::format("{} without a pointer: \"{}\"", line.tag, Shown(line.value)));
      return;
    }
    pointers.push_back({line.value, line.number});
  }

  bool TakeEvent(GedcomEvent& event, size_t at, size_t end) {
    if (event.line != 0) return false;
    event.line = (*lines_)[at].number;
    ForEachChild(at, end, [&](const GedcomLine& line, size_t child, size_t child_end) {
      if (line.tag != "DATE" && line.tag != "PLAC") return false;
      if (!TakeFirst(line.tag == "DATE" ? event.date : event.place, line)) return false;
      // A date's TIME or PHRASE, a place's FORM or MAP: nowhere to keep them.
      NoneHeldBelow(child, child_end);
      return true;
    });
    return true;
  }

  // A line directly below an INDI; false for one the database has no place for.
  bool TakeIndividualLine(const GedcomLine& line, size_t child, size_t child_end) {
    GedcomIndividual& person = person_;
    const std::string_view tag = line.tag;
    if (tag == "NAME") {
      if (person.name.line != 0) return false;
      person.name = {line.value, line.number};
      ForEachChild(child, child_end, [&](const GedcomLine& part, size_t, size_t) {
        if (part.tag == "NPFX") return TakeFirst(person.name_prefix, part);
        if (part.tag == "NSFX") return TakeFirst(person.name_suffix, part);
        if (part.tag == "GIVN") return TakeFirst(person.given_names, part);
        if (part.tag == "SURN") return TakeFirst(person.surname, part);
        if (part.tag == "SPFX") return TakeFirst(person.surname_prefix, part);
        return false;
      });
      return true;
    }
    if (tag == "SEX") return TakeLeaf(person.sex, child, child_end);
    if (tag == "TITL") return TakeLeaf(person.title, child, child_end);
    if (tag == "REFN") return TakeLeaf(person.refn, child, child_end);
    if (tag == "BIRT") return TakeEvent(person.birth, child, child_end);
    if (tag == "CHR") return TakeEvent(person.christening, child, child_end);
    if (tag == "BAPM") return TakeEvent(person.baptism, child, child_end);
    if (tag == "DEAT") return TakeEvent(person.death, child, child_end);
    if (tag == "BURI") return TakeEvent(person.burial, child, child_end);
    if (tag == "FAMS") {
      TakePointer(person.spouse_families, line);
      // STAT and notes of the link.
      NoneHeldBelow(child, child_end);
      return true;
    }
    if (tag == "FAMC") {
      std::vector<GedcomValue> family;
      TakePointer(family, line);
      std::string pedigree;
      // The PEDI chooses the parents among several families, but the database keeps no
      // kind of link, so it is listed as not held all the same, as are STAT and notes.
      ForEachChild(child, child_end, [&](const GedcomLine& part, size_t, size_t) {
        if (part.tag == "PEDI" && pedigree.empty()) pedigree = part.value;
        return false;
      });
      if (!family.empty()) person.child_families.push_back({family.front(), pedigree});
      return true;
    }
    return false;
  }

  // A line directly below a FAM; false for one the database has no place for.
  bool TakeFamilyLine(const GedcomLine& line, size_t child, size_t child_end) {
    GedcomFamily& family = family_;
    if (line.tag == "HUSB" || line.tag == "WIFE") {
      GedcomValue& spouse = line.tag == "HUSB" ? family.husband : family.wife;
      if (spouse.line != 0 || line.value == "@VOID@") return spouse.line == 0;
      if (!IsPointer(line.value)) {
        log_.Add(line.number, ImportLoss::LineNotUnderstood,
                 fmt::format("{} without a pointer: \"{}\"", line.tag, Shown(line.value)));
        return true;
      }
      spouse = {line.value, line.number};
    } else if (line.tag == "CHIL") {
      TakePointer(family.children, line);
    } else {
      return false;
    }
    NoneHeldBelow(child, child_end);
    return true;
  }

  const std::vector<GedcomLine>* lines_ = nullptr;
  ImportLog& log_;
  GedcomRecords records_;
  Kind kind_ = Kind::Other;
  GedcomIndividual person_;
  GedcomFamily family_;
  int32_t record_line_ = 0;
  int32_t last_line_ = 0;
  bool trailer_ = false;
  bool after_trailer_ = false;
};

}  // namespace

GedcomRecords ReadGedcomRecords(std::string_view text, bool conc_allowed, ImportLog& log) {
  RecordReader reader(log);
  ReadGedcomLines(
      text, conc_allowed, log,
      [&reader](const std::vector<GedcomLine>& piece) { reader.Take(piece); },
      &RecordReader::KeepsBelow);
  return reader.Finish();
}

}  // namespace kr
