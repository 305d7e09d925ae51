#include "tree/gedcom_family.h"

#include "gedcom/exported_rins.h"
#include "gedcom/gedcom_import.h"
#include "gedcom/latin_key.h"

namespace kr {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// The first word of text and what follows it, blanks skipped.
std::pair<std::string_view, std::string_view> FirstWord(std::string_view text) {
  text = SkipBlanks(text);
  size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  return {text.substr(0, end), SkipBlanks(text.substr(end))};
}

// The given names after the words of prefix, where they begin with them.
std::string_view WithoutPrefix(std::string_view given, std::string_view prefix) {
  std::string_view rest = given;
  while (true) {
    const auto [word, after] = FirstWord(prefix);
    if (word.empty()) return rest;
    const auto [given_word, given_after] = FirstWord(rest);
    if (given_word != word) return given;
    prefix = after;
    rest = given_after;
  }
}

bool IsBirth(WrittenPedigree pedigree) {
  return pedigree == WrittenPedigree::None || pedigree == WrittenPedigree::Birth;
}

Pedigree PedigreeOf(WrittenPedigree pedigree) {
  switch (pedigree) {
    case WrittenPedigree::None:
    case WrittenPedigree::Birth: return Pedigree::Birth;
    case WrittenPedigree::Adopted: return Pedigree::Adopted;
    case WrittenPedigree::Step: return Pedigree::Step;
    case WrittenPedigree::Foster:
      return Pedigree::Foster;
    case WrittenPedigree::Sealing:
      return Pedigree::Sealing;
    case WrittenPedigree::Other:
      return Pedigree::Other;
  }
  return Pedigree::Other;
}

}  // namespace

PersonNames GedcomNames(const GedcomTree& tree, const TreePerson& person) {
  PersonNames names;
  names.code = TextCode::Utf8;
  std::string_view given = tree.Text(person.given);
  if (!person.name_prefix.Empty()) given = WithoutPrefix(given, tree.Text(person.name_prefix));
  auto [first, after_first] = FirstWord(given);
  auto [second, rest] = FirstWord(after_first);
  while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
  names.given = {first, second, rest};
  names.surname = tree.Text(person.surname);
  for (const TreeText text : {person.name_suffix, person.name_prefix, person.title}) {
    if (!text.Empty()) {
      names.suffix = tree.Text(text);
      break;
    }
  }
  return names;
}

int32_t ListedYear(const TreeDate& date) {
  if (date.qualifier == DateQualifier::Phrase || date.qualifier == DateQualifier::Unreadable) {
    return 0;
  }
  return date.year > 0 ? date.year : 0;
}

namespace {

// n of "@I<n>@" without leading zeros, at most limit; 0 for any other xref.
int32_t ExportedRin(std::string_view xref, int32_t limit) {
  if (xref.size() < 4 || !xref.starts_with("@I") || !xref.ends_with("@")) return 0;
  const std::string_view digits = xref.substr(2, xref.size() - 3);
  if (digits.size() > 9 || digits.front() == '0') return 0;
  int64_t rin = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    rin = rin * 10 + (c - '0');
  }
  return rin <= limit ? static_cast<int32_t>(rin) : 0;
}

}  // namespace

GedcomTreeSource::GedcomTreeSource(GedcomTree tree, bool exported) : tree_(std::move(tree)) {
  if (!exported) return;
  // As the import restores them: only when every INDI is @I<n>@ with n rising.
  std::vector<int32_t> rins;
  rins.reserve(static_cast<size_t>(tree_.PersonCount()));
  int32_t last = 0;
  for (int32_t index = 0; index < tree_.PersonCount(); ++index) {
    const int32_t rin = ExportedRin(tree_.Text(tree_.Person(index).xref), kMostPafRecords);
    if (rin <= last) return;
    rins.push_back(last = rin);
  }
  if (last == tree_.PersonCount()) return;
  index_of_rin_.assign(static_cast<size_t>(last) + 1, kNoPerson);
  for (size_t index = 0; index < rins.size(); ++index) {
    index_of_rin_[static_cast<size_t>(rins[index])] = static_cast<int32_t>(index);
  }
  rin_of_index_ = std::move(rins);
}

bool WrittenByTheExport(std::string_view bytes) {
  // The lines of the first record, up to the next line of level 0.
  size_t at = bytes.find('\n');
  while (at != std::string_view::npos && at + 1 < bytes.size() && bytes[at + 1] != '0') {
    size_t end = bytes.find('\n', at + 1);
    std::string_view line =
        bytes.substr(at + 1, end == std::string_view::npos ? end : end - at - 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (line == std::string("1 SOUR ") + std::string(kExportSource)) return true;
    at = end;
  }
  return false;
}

int32_t GedcomTreeSource::PersonCount() const {
  return index_of_rin_.empty() ? tree_.PersonCount()
                               : static_cast<int32_t>(index_of_rin_.size()) - 1;
}

int32_t GedcomTreeSource::IndexOf(int32_t rin) const {
  if (index_of_rin_.empty()) return tree_.IsPerson(rin - 1) ? rin - 1 : kNoPerson;
  return rin >= 1 && static_cast<size_t>(rin) < index_of_rin_.size()
             ? index_of_rin_[static_cast<size_t>(rin)]
             : kNoPerson;
}

int32_t GedcomTreeSource::RinOf(int32_t index) const {
  if (index == kNoPerson) return 0;
  return rin_of_index_.empty() ? index + 1 : rin_of_index_[static_cast<size_t>(index)];
}

char GedcomTreeSource::Sex(int32_t person) const {
  return IndexOf(person) != kNoPerson ? tree_.Person(IndexOf(person)).sex : ' ';
}

void GedcomTreeSource::Describe(int32_t person, PersonFacts& facts) const {
  facts = PersonFacts{};
  const int32_t index = IndexOf(person);
  if (index == kNoPerson) return;
  const TreePerson& record = tree_.Person(index);
  facts.sex = record.sex;
  facts.names = GedcomNames(tree_, record);
  auto year_of = [&record](TreeEventKind first, TreeEventKind second) {
    const int32_t year = ListedYear(record.events[static_cast<int>(first)].date);
    return year != 0 ? year : ListedYear(record.events[static_cast<int>(second)].date);
  };
  facts.birth_year = year_of(TreeEventKind::Birth, TreeEventKind::Christening);
  facts.death_year = year_of(TreeEventKind::Death, TreeEventKind::Burial);
}

std::string_view GedcomTreeSource::Identifier(int32_t person) const {
  const int32_t index = IndexOf(person);
  if (index == kNoPerson) return {};
  std::string_view xref = tree_.Text(tree_.Person(index).xref);
  if (xref.size() >= 2 && xref.front() == '@' && xref.back() == '@') {
    xref = xref.substr(1, xref.size() - 2);
  }
  return xref;
}

void GedcomTreeSource::PartnerFamilies(int32_t person, std::vector<PartnerFamily>& out) const {
  out.clear();
  const int32_t index = IndexOf(person);
  if (index == kNoPerson) return;
  for (const int32_t family : tree_.PartnerFamilies(index)) {
    out.push_back({family + 1, RinOf(tree_.OtherPartner(family, index))});
  }
}

void GedcomTreeSource::LaterFamilies(int32_t family, int place,
                                     std::vector<PartnerFamily>& out) const {
  out.clear();
  if (!tree_.IsFamily(family - 1) || (place != kFirstPartner && place != kSecondPartner)) return;
  const TreeFamily& record = tree_.Family(family - 1);
  const int32_t partner = place == kFirstPartner ? record.husband : record.wife;
  if (partner == kNoPerson) return;
  bool after = false;
  for (const int32_t later : tree_.PartnerFamilies(partner)) {
    if (after) out.push_back({later + 1, RinOf(tree_.OtherPartner(later, partner))});
    after = after || later == family - 1;
  }
}

void GedcomTreeSource::ChildFamilies(int32_t person, std::vector<ChildFamily>& out) const {
  out.clear();
  const int32_t index = IndexOf(person);
  if (index == kNoPerson) return;
  const std::span<const ChildLink> links = tree_.ChildFamilies(index);
  for (const bool birth : {true, false}) {
    for (const ChildLink& link : links) {
      if (IsBirth(link.pedigree) == birth) {
        out.push_back({link.family + 1, PedigreeOf(link.pedigree)});
      }
    }
  }
}

std::array<int32_t, 2> GedcomTreeSource::Partners(int32_t family) const {
  if (!tree_.IsFamily(family - 1)) return {0, 0};
  const TreeFamily& record = tree_.Family(family - 1);
  return {RinOf(record.husband), RinOf(record.wife)};
}

void GedcomTreeSource::Children(int32_t family, std::vector<FamilyChild>& out) const {
  out.clear();
  if (!tree_.IsFamily(family - 1)) return;
  for (const int32_t child : tree_.Children(family - 1)) {
    Pedigree pedigree = Pedigree::Birth;
    for (const ChildLink& link : tree_.ChildFamilies(child)) {
      if (link.family == family - 1) {
        pedigree = PedigreeOf(link.pedigree);
        break;
      }
    }
    out.push_back({RinOf(child), pedigree});
  }
}

std::string GedcomTreeSource::IndexKey(std::string_view line) const { return LatinAsciiKey(line); }

}  // namespace kr
