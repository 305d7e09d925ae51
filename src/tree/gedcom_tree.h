#pragma once
// A GEDCOM tree held as its file wrote it: every person and family, their texts in UTF-8 as
// written, their links in the order written. Everything lies in a few flat tables of plain
// records and one arena of text, indexed by 32-bit numbers, so that a tree of millions of
// people costs little more memory than its file, and the tables can be written to a snapshot
// and used again from it unchanged.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/text_hash.h"

namespace kr {

// Positions in the tables, from 0; a person's RIN is its position + 1, in the file's INDI order.
inline constexpr int32_t kNoPerson = -1;
inline constexpr int32_t kNoFamily = -1;

// A text of the arena. The offset has 40 bits and the length 24, packed into two words so that
// the records holding texts need no 8-byte alignment.
class TreeText {
 public:
  static constexpr uint64_t kLongestOffset = (uint64_t{1} << 40) - 1;
  static constexpr uint32_t kLongestLength = (uint32_t{1} << 24) - 1;

  constexpr TreeText() = default;
  constexpr TreeText(uint64_t offset, uint32_t length)
      : low_(static_cast<uint32_t>(offset)),
        high_and_length_(static_cast<uint32_t>(offset >> 32) | (length << 8)) {}
  constexpr uint64_t Offset() const { return low_ | (uint64_t{high_and_length_ & 0xFF} << 32); }
  constexpr uint32_t Length() const { return high_and_length_ >> 8; }
  constexpr bool Empty() const { return Length() == 0; }
  bool operator==(const TreeText&) const = default;

 private:
  uint32_t low_ = 0;
  uint32_t high_and_length_ = 0;
};

enum class DateQualifier : uint8_t {
  None,        // a plain date
  About,       // ABT
  Calculated,  // CAL
  Estimated,   // EST
  Before,      // BEF
  After,       // AFT
  Between,     // BET ... AND ...
  From,        // FROM ... (a period without its end)
  To,          // TO ...
  FromTo,      // FROM ... TO ...
  Interpreted, // INT ... (phrase)
  Phrase,      // (phrase) alone: no value, the text is all
  Unreadable,  // a text that reads as no date: kept, no value
};

enum class DateCalendar : uint8_t { Gregorian, Julian, Hebrew, FrenchRepublican, Other };

// A date as written and, where it can be read, its value. For a range or a period, year,
// month and day are those of its first date and end_year the year of its second (0 when it has
// none). Years before the common era are negative; 0 means no year could be read.
struct TreeDate {
  TreeText text;  // as written; empty when the event has no date
  int32_t year = 0;
  int32_t end_year = 0;
  uint8_t month = 0;  // 1 to 12 (1 to 13 in the Hebrew and French calendars); 0 when none
  uint8_t day = 0;    // 0 when none
  DateQualifier qualifier = DateQualifier::None;
  DateCalendar calendar = DateCalendar::Gregorian;
  bool operator==(const TreeDate&) const = default;
};

struct TreeEvent {
  TreeDate date;
  TreeText place;  // whole, as written; its comma-separated parts through PlaceNames
  bool present = false;  // the record has the event, even with neither date nor place
  bool operator==(const TreeEvent&) const = default;
};

enum class TreeEventKind : uint8_t { Birth, Christening, Death, Burial };
inline constexpr int kTreeEventKinds = 4;

// GEDCOM's pedigrees of a child in a family (FAMC.PEDI); None where the file names none, which
// counts as birth.
enum class WrittenPedigree : uint8_t { None, Birth, Adopted, Foster, Sealing, Step, Other };

// A range of one of the link tables.
struct TreeSpan {
  uint32_t first = 0;
  uint32_t count = 0;
  bool operator==(const TreeSpan&) const = default;
};

struct TreePerson {
  TreeText xref;  // with its @ signs
  TreeText refn;
  // The name: the given names as written (every word), the surname between the slashes, the
  // prefix (NPFX) and suffix (after the closing slash, or NSFX), the surname prefix (SPFX), the
  // title (TITL).
  TreeText given, surname, name_prefix, name_suffix, surname_prefix, title;
  TreeEvent events[kTreeEventKinds];
  TreeSpan partner_families;  // into GedcomTree::PartnerLinks
  TreeSpan child_families;    // into GedcomTree::ChildLinks
  char sex = ' ';  // 'M', 'F', 'X' or 'U' as written; ' ' when the record has no SEX line
  // A place kept free, and no record of the file: the RIN a database exported from left out
  // (see TreeTables::rins_from_xrefs).
  bool absent = false;
  bool operator==(const TreePerson&) const = default;
};

struct TreeFamily {
  TreeText xref;
  TreeText refn;
  // HUSB and WIFE as written, whatever the partners' sex; kNoPerson where the family names none
  // or names a record the file does not have.
  int32_t husband = kNoPerson;
  int32_t wife = kNoPerson;
  TreeEvent marriage;
  TreeSpan children;  // into GedcomTree::ChildrenLinks, in the order written
  bool operator==(const TreeFamily&) const = default;
};

struct ChildLink {
  int32_t family = kNoFamily;
  WrittenPedigree pedigree = WrittenPedigree::None;
  TreeText pedigree_text;  // the PEDI value as written, for an Other
  bool operator==(const ChildLink&) const = default;
};

// Where the tables lie: owned by the tree, or in a snapshot's mapping that the tree keeps.
struct TreeTables {
  std::span<const TreePerson> people;
  std::span<const TreeFamily> families;
  std::span<const int32_t> partner_links;   // families, for TreePerson::partner_families
  std::span<const ChildLink> child_links;   // for TreePerson::child_families
  std::span<const int32_t> children_links;  // people, for TreeFamily::children
  // An open-addressing table of people by xref (KeyedHash under xref_key, linear probing, a
  // power of two long; kNoPerson for a free slot), for FindPerson.
  std::span<const int32_t> xref_slots;
  HashKey xref_key;
  std::string_view arena;
  // The file is this program's export of a database, whose INDI xrefs are the database's
  // RINs, @I<n>@: each person is at place n - 1, the places between are absent people, and a
  // person's identifier text is their REFN, as the import takes them.
  bool rins_from_xrefs = false;
};

// Every link of a tree is both ways: a family lists a person as a partner exactly when the
// person lists the family among their partner families, and likewise for children; a link
// that the file wrote on one side only is held on both, and a link to a record the file does
// not have is not held. So a walk may follow either side.
class GedcomTree {
 public:
  GedcomTree() = default;
  // storage keeps the memory the tables point into alive.
  GedcomTree(TreeTables tables, std::shared_ptr<const void> storage)
      : tables_(tables), storage_(std::move(storage)) {}

  int32_t PersonCount() const { return static_cast<int32_t>(tables_.people.size()); }
  int32_t FamilyCount() const { return static_cast<int32_t>(tables_.families.size()); }
  bool IsPerson(int32_t person) const { return person >= 0 && person < PersonCount(); }
  bool IsFamily(int32_t family) const { return family >= 0 && family < FamilyCount(); }

  const TreePerson& Person(int32_t person) const { return tables_.people[Checked(person)]; }
  const TreeFamily& Family(int32_t family) const { return tables_.families[Checked(family)]; }
  // Every reference a tree holds may come from a damaged snapshot, so none is trusted: a text
  // beyond the arena is empty, a span beyond its table is cut at the table's end, and whoever
  // follows a person or family number from the tables checks it with IsPerson or IsFamily.
  std::string_view Text(TreeText text) const {
    if (text.Offset() > tables_.arena.size()) return {};
    return tables_.arena.substr(text.Offset(), text.Length());
  }

  // The families the person is a partner of, in the order of their FAMS lines (families that
  // name the person without such a line follow, in file order).
  std::span<const int32_t> PartnerFamilies(int32_t person) const {
    return Slice(tables_.partner_links, Person(person).partner_families);
  }
  // The families the person is a child of, in the order of their FAMC lines (families that
  // list the person as a CHIL without such a line follow, in file order).
  std::span<const ChildLink> ChildFamilies(int32_t person) const {
    return Slice(tables_.child_links, Person(person).child_families);
  }
  // The children of the family in the order of its CHIL lines (people whose FAMC names the
  // family without such a line follow, in file order).
  std::span<const int32_t> Children(int32_t family) const {
    return Slice(tables_.children_links, Family(family).children);
  }
  // The other partner of a family, kNoPerson when it has none (or names no person, see Text).
  int32_t OtherPartner(int32_t family, int32_t person) const {
    const TreeFamily& f = Family(family);
    return f.husband == person ? f.wife : f.husband;
  }

  // The person whose xref is exactly this text (with its @ signs, or without them), if any;
  // of two records with one xref, the first.
  std::optional<int32_t> FindPerson(std::string_view xref) const;

  const TreeTables& Tables() const { return tables_; }

 private:
  static size_t Checked(int32_t index) { return static_cast<size_t>(index); }
  template <typename T>
  static std::span<const T> Slice(std::span<const T> table, TreeSpan span) {
    if (span.first > table.size()) return {};
    return table.subspan(span.first, std::min<size_t>(span.count, table.size() - span.first));
  }

  TreeTables tables_;
  std::shared_ptr<const void> storage_;
};

// The comma-separated parts of a place, each trimmed, in the order written (town first).
std::vector<std::string_view> PlaceNames(std::string_view place);

}  // namespace kr
