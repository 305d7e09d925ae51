#include "tree/tree_reader.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "gedcom/character_sets.h"
#include "gedcom/exported_rins.h"
#include "gedcom/gedcom_line_reader.h"
#include "gedcom/import_log.h"
#include "gedcom/personal_name.h"
#include "gedcom/unicode_module.h"
#include "platform/pc_text.h"
#include "tree/owned_tables.h"
#include "tree/text_arena.h"
#include "tree/tree_dates.h"
#include "tree/utf8_text.h"
#include "tree/written_links.h"

namespace kr {
namespace {

WrittenPedigree PedigreeOf(std::string_view value) {
  static constexpr std::pair<std::string_view, WrittenPedigree> kNames[] = {
      {"BIRTH", WrittenPedigree::Birth},     {"ADOPTED", WrittenPedigree::Adopted},
      {"FOSTER", WrittenPedigree::Foster},   {"SEALING", WrittenPedigree::Sealing},
      {"STEP", WrittenPedigree::Step}};
  for (const auto& [name, pedigree] : kNames) {
    if (SameIgnoringCase(value, name)) return pedigree;
  }
  return WrittenPedigree::Other;
}

char SexOf(std::string_view value) {
  if (value.empty()) return 'U';
  const char c = ToCapital(value[0]);
  return c == 'M' || c == 'F' || c == 'X' ? c : 'U';
}

std::optional<TreeEventKind> PersonEventOf(std::string_view tag) {
  if (tag == "BIRT") return TreeEventKind::Birth;
  if (tag == "CHR" || tag == "BAPM") return TreeEventKind::Christening;
  if (tag == "DEAT") return TreeEventKind::Death;
  if (tag == "BURI") return TreeEventKind::Burial;
  return std::nullopt;
}

// Reads the lines of the file one at a time, each once its continuations are joined, and keeps
// what the tree holds of it.
class TreeBuilder {
 public:
  // Room for as many records as a file of that size is likely to hold, so that the tables
  // need not be copied as they grow; memory reserved and never written costs nothing.
  explicit TreeBuilder(size_t text_size) {
    tables_.people.reserve(text_size / 128);
    tables_.families.reserve(text_size / 512);
  }

  void Take(const GedcomLine& line) {
    if (line.level == 0) return StartRecord(line);
    if (head_ && line.level == 1 && line.tag == "SOUR" && source_.empty()) {
      source_ = Trimmed(line.value);
    }
    if (record_ == Record::Person) return TakePersonLine(line);
    if (record_ == Record::Family) return TakeFamilyLine(line);
  }

  TreeReading Finish() && {
    TreeReading reading;
    if (source_ == kExportSource) PlaceByExportedRins();
    tables_.arena = arena_.Take();
    reading.links_dropped = LinkTree(tables_, links_) + links_dropped_;
    reading.tree = TreeOfOwnedTables(std::move(tables_));
    return reading;
  }

 private:
  enum class Record { Other, Person, Family };
  enum class Part { Other, Name, Event, ChildFamily };

  void StartRecord(const GedcomLine& line) {
    part_ = Part::Other;
    head_ = line.tag == "HEAD";
    if (line.tag == "INDI" && tables_.people.size() < kMostRecords) {
      record_ = Record::Person;
      tables_.people.emplace_back().xref = arena_.Add(line.xref);
      name_taken_ = false;
      christening_is_baptism_ = false;
    } else if (line.tag == "FAM" && tables_.families.size() < kMostRecords) {
      record_ = Record::Family;
      tables_.families.emplace_back().xref = arena_.Add(line.xref);
      husband_taken_ = wife_taken_ = false;
    } else {
      record_ = Record::Other;
    }
  }

  TreePerson& Person() { return tables_.people.back(); }
  TreeFamily& Family() { return tables_.families.back(); }
  int32_t LastIndex(size_t size) { return static_cast<int32_t>(size) - 1; }

  void TakePersonLine(const GedcomLine& line) {
    TreePerson& person = Person();
    if (line.level == 1) {
      part_ = Part::Other;
      const std::string_view tag = line.tag;
      if (tag == "NAME") {
        if (name_taken_) return;
        name_taken_ = true;
        part_ = Part::Name;
        const NameValueParts name = SplitNameValue(line.value);
        person.given = arena_.Shared(name.given);
        person.surname = arena_.Shared(name.surname);
        person.name_suffix = arena_.Shared(name.suffix);
      } else if (tag == "SEX") {
        if (person.sex == ' ') person.sex = SexOf(Trimmed(line.value));
      } else if (tag == "REFN") {
        TakeFirst(person.refn, line.value, false);
      } else if (tag == "TITL") {
        TakeFirst(person.title, line.value, true);
      } else if (tag == "FAMS") {
        TakePointer(links_.spouse_families, LastIndex(tables_.people.size()), line.value);
      } else if (tag == "FAMC") {
        part_ = TakePointer(links_.child_families, LastIndex(tables_.people.size()), line.value)
                    ? Part::ChildFamily
                    : Part::Other;
      } else if (const std::optional<TreeEventKind> kind = PersonEventOf(tag)) {
        TreeEvent& event = person.events[static_cast<int>(*kind)];
        // A CHR wins over a BAPM written before it; otherwise the first of each event counts.
        const bool baptism = tag == "BAPM";
        if (event.present && !(christening_is_baptism_ && !baptism &&
                               *kind == TreeEventKind::Christening)) {
          return;
        }
        if (*kind == TreeEventKind::Christening) christening_is_baptism_ = baptism;
        event = TreeEvent{};
        event.present = true;
        event_ = &event;
        part_ = Part::Event;
      }
      return;
    }
    if (line.level != 2) return;
    if (part_ == Part::Name) {
      if (line.tag == "NPFX") TakeFirst(person.name_prefix, line.value, true);
      if (line.tag == "NSFX") TakeFirst(person.name_suffix, line.value, true);
      if (line.tag == "SPFX") TakeFirst(person.surname_prefix, line.value, true);
      if (line.tag == "GIVN") TakeFirst(person.given, line.value, true);
      if (line.tag == "SURN") TakeFirst(person.surname, line.value, true);
    } else if (part_ == Part::Event) {
      TakeEventPart(*event_, line);
    } else if (part_ == Part::ChildFamily && line.tag == "PEDI") {
      WrittenPointer& pointer = links_.child_families.back();
      if (pointer.pedigree != WrittenPedigree::None) return;
      const std::string_view value = Trimmed(line.value);
      if (value.empty()) return;
      pointer.pedigree = PedigreeOf(value);
      if (pointer.pedigree == WrittenPedigree::Other) pointer.pedigree_text = arena_.Shared(value);
    }
  }

  void TakeFamilyLine(const GedcomLine& line) {
    TreeFamily& family = Family();
    const int32_t owner = LastIndex(tables_.families.size());
    if (line.level == 1) {
      part_ = Part::Other;
      if (line.tag == "HUSB") {
        if (!husband_taken_) husband_taken_ = TakePointer(links_.husbands, owner, line.value);
      } else if (line.tag == "WIFE") {
        if (!wife_taken_) wife_taken_ = TakePointer(links_.wives, owner, line.value);
      } else if (line.tag == "CHIL") {
        TakePointer(links_.children, owner, line.value);
      } else if (line.tag == "REFN") {
        TakeFirst(family.refn, line.value, false);
      } else if (line.tag == "MARR" && !family.marriage.present) {
        family.marriage.present = true;
        event_ = &family.marriage;
        part_ = Part::Event;
      }
      return;
    }
    if (line.level == 2 && part_ == Part::Event) TakeEventPart(*event_, line);
  }

  void TakeEventPart(TreeEvent& event, const GedcomLine& line) {
    const std::string_view value = Trimmed(line.value);
    if (line.tag == "DATE" && event.date.text.Empty() && !value.empty()) {
      event.date = ReadTreeDate(value);
      event.date.text = arena_.Shared(value);
    } else if (line.tag == "PLAC" && event.place.Empty()) {
      event.place = arena_.Shared(value);
    }
  }

  void TakeFirst(TreeText& text, std::string_view value, bool shared) {
    if (!text.Empty()) return;
    value = Trimmed(value);
    text = shared ? arena_.Shared(value) : arena_.Add(value);
  }

  // False when the value is no pointer, which counts as a link not held.
  bool TakePointer(std::vector<WrittenPointer>& pointers, int32_t owner, std::string_view value) {
    const std::string_view xref = Trimmed(value);
    if (xref.size() < 3 || xref.front() != '@' || xref.back() != '@' ||
        links_.xrefs.size() + xref.size() > std::numeric_limits<uint32_t>::max() ||
        pointers.size() >= std::numeric_limits<uint32_t>::max()) {
      ++links_dropped_;
      return false;
    }
    pointers.push_back({owner, static_cast<uint32_t>(links_.xrefs.size()),
                        static_cast<uint32_t>(xref.size()), WrittenPedigree::None, {}});
    links_.xrefs.append(xref);
    return true;
  }

  // When every INDI is @I<n>@ with n rising, up to the most a database holds, person n goes to
  // place n - 1 and the places between are absent people, as the import places them.
  void PlaceByExportedRins() {
    std::vector<int32_t> rins;
    rins.reserve(tables_.people.size());
    int32_t last = 0;
    for (const TreePerson& person : tables_.people) {
      const std::optional<int32_t> rin = ExportedRin(arena_.View(person.xref));
      if (!rin || *rin <= last) return;
      rins.push_back(last = *rin);
    }
    std::vector<TreePerson> placed(static_cast<size_t>(last));
    for (TreePerson& person : placed) person.absent = true;
    for (size_t p = 0; p < rins.size(); ++p) placed[rins[p] - 1] = tables_.people[p];
    tables_.people = std::move(placed);
    for (auto* pointers : {&links_.spouse_families, &links_.child_families}) {
      for (WrittenPointer& pointer : *pointers) pointer.owner = rins[pointer.owner] - 1;
    }
    tables_.rins_from_xrefs = true;
  }

  // Positions are int32_t; one fewer than that many, so that a count fits as well.
  static constexpr size_t kMostRecords = std::numeric_limits<int32_t>::max() - 1;

  OwnedTreeTables tables_;
  WrittenLinks links_;
  TextArena arena_;
  int64_t links_dropped_ = 0;
  std::string source_;  // the HEAD's SOUR
  bool head_ = false;
  Record record_ = Record::Other;
  Part part_ = Part::Other;
  TreeEvent* event_ = nullptr;
  bool name_taken_ = false;
  bool christening_is_baptism_ = false;
  bool husband_taken_ = false;
  bool wife_taken_ = false;
};

enum class Heading { Headed, NotGedcom, Blank };

// The lines of the text in order, each passed to take once the CONC and CONT lines after it
// are joined to it, up to TRLR. A line deeper than the one before allows is skipped with the
// lines below it, as are lines that cannot be read. Nothing is taken unless the first line
// that is not blank is "0 HEAD".
template <typename Take>
Heading ForEachJoinedLine(std::string_view text, Take take) {
  std::optional<GedcomLine> pending;
  int deepest_allowed = 0;
  Heading heading = Heading::Blank;
  ForEachPhysicalLine(text, [&](int32_t number, std::string_view physical) {
    if (IsBlankLine(physical)) return true;
    std::optional<GedcomLine> line = ParseGedcomLine(physical);
    if (heading == Heading::Blank) {
      heading = line && line->level == 0 && line->tag == "HEAD" ? Heading::Headed
                                                                 : Heading::NotGedcom;
      if (heading == Heading::NotGedcom) return false;
    }
    if (!line) return true;
    if (line->level > deepest_allowed) return true;
    if (line->tag == "CONC" || line->tag == "CONT") {
      if (pending && line->xref.empty() && pending->level == line->level - 1) {
        if (line->tag == "CONT") pending->value += '\n';
        pending->value += line->value;
      }
      return true;
    }
    if (pending) take(*pending);
    pending.reset();
    if (line->level == 0 && line->tag == "TRLR") return false;
    line->number = number;
    deepest_allowed = line->level + 1;
    pending = std::move(line);
    return true;
  });
  if (pending) take(*pending);
  return heading;
}

// The text of a file that says it is UTF-8 is its bytes, without a byte order mark: read in
// place, with no copy of a file that may be hundreds of megabytes. Which set a file says it is
// written in is known from its header alone, unless the bytes must decide; those files, and
// every file of another set, go through the decoding.
std::optional<std::string_view> AsWritten(std::string_view bytes) {
  size_t head_end = bytes.size();
  for (std::string_view next_record : {"\n0 ", "\r0 "}) {
    head_end = std::min(head_end, bytes.find(next_record));
  }
  ImportLog log;
  const DecodedGedcom head = DecodeGedcomFile(bytes.substr(0, head_end), log);
  if (head.set != GedcomCharacterSet::Utf8 || head.found_by.starts_with("the bytes")) {
    return std::nullopt;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return bytes;
}

}  // namespace

TreeReading ReadGedcomTree(std::string bytes) {
  TreeReading reading;
  if (bytes.empty()) {
    reading.problem = "the file is empty";
    return reading;
  }
  ImportLog log;
  DecodedGedcom decoded;
  std::string_view text;
  if (const std::optional<std::string_view> utf8 = AsWritten(bytes)) {
    text = *utf8;
  } else {
    decoded = DecodeGedcomFile(bytes, log);
    bytes = std::string();
    if (std::string problem = UnconvertedTextsProblem(); !problem.empty()) {
      reading.problem = std::move(problem);
      return reading;
    }
    text = decoded.text;
  }
  if (!IsUtf8(text)) {
    decoded.text = RepairedUtf8(text);
    bytes = std::string();
    text = decoded.text;
  }
  TreeBuilder builder(text.size());
  const Heading heading =
      ForEachJoinedLine(text, [&builder](const GedcomLine& line) { builder.Take(line); });
  if (heading != Heading::Headed) {
    reading.problem = heading == Heading::Blank
                          ? "the file holds only blank lines"
                          : "not a GEDCOM file (it does not begin with \"0 HEAD\")";
    return reading;
  }
  decoded.text = std::string();
  bytes = std::string();
  return std::move(builder).Finish();
}

}  // namespace kr
