#include "tree/gedcom_tree_source.h"

#include "gedcom/cp437_text.h"
#include "gedcom/latin_key.h"
#include "gedcom/unicode_module.h"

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
    case WrittenPedigree::Foster: return Pedigree::Foster;
    case WrittenPedigree::Step: return Pedigree::Step;
    case WrittenPedigree::Sealing: return Pedigree::Sealing;
    case WrittenPedigree::Other: return Pedigree::Other;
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

// A phrase or a value that is no date lists the year it names, which may be none.
int32_t ListedYear(const TreeDate& date) { return date.year > 0 ? date.year : 0; }

char GedcomTreeSource::Sex(int32_t person) const {
  return tree_.IsPerson(person - 1) ? tree_.Person(person - 1).sex : ' ';
}

void GedcomTreeSource::Describe(int32_t person, PersonFacts& facts) const {
  facts = PersonFacts{};
  if (!tree_.IsPerson(person - 1)) return;
  const TreePerson& record = tree_.Person(person - 1);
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
  if (!tree_.IsPerson(person - 1)) return {};
  if (tree_.Tables().rins_from_xrefs) return tree_.Text(tree_.Person(person - 1).refn);
  std::string_view xref = tree_.Text(tree_.Person(person - 1).xref);
  if (xref.size() >= 2 && xref.front() == '@' && xref.back() == '@') {
    xref = xref.substr(1, xref.size() - 2);
  }
  return xref;
}

int32_t GedcomTreeSource::Number(int32_t person) const {
  return tree_.IsPerson(person) ? person + 1 : 0;
}

void GedcomTreeSource::AppendPartnerFamily(int32_t family, int32_t person,
                                       std::vector<PartnerFamily>& out) const {
  if (tree_.IsFamily(family)) out.push_back({family + 1, Number(tree_.OtherPartner(family, person))});
}

void GedcomTreeSource::PartnerFamilies(int32_t person, std::vector<PartnerFamily>& out) const {
  out.clear();
  if (!tree_.IsPerson(person - 1)) return;
  for (const int32_t family : tree_.PartnerFamilies(person - 1)) {
    AppendPartnerFamily(family, person - 1, out);
  }
}

void GedcomTreeSource::LaterFamilies(int32_t family, int place, std::vector<PartnerFamily>& out) const {
  out.clear();
  if (!tree_.IsFamily(family - 1) || (place != kFirstPartner && place != kSecondPartner)) return;
  const TreeFamily& record = tree_.Family(family - 1);
  const int32_t partner = place == kFirstPartner ? record.husband : record.wife;
  if (!tree_.IsPerson(partner)) return;
  bool after = false;
  for (const int32_t later : tree_.PartnerFamilies(partner)) {
    if (after) AppendPartnerFamily(later, partner, out);
    after = after || later == family - 1;
  }
}

void GedcomTreeSource::ChildFamilies(int32_t person, std::vector<ChildFamily>& out) const {
  out.clear();
  if (!tree_.IsPerson(person - 1)) return;
  const std::span<const ChildLink> links = tree_.ChildFamilies(person - 1);
  for (const bool birth : {true, false}) {
    for (const ChildLink& link : links) {
      if (tree_.IsFamily(link.family) && IsBirth(link.pedigree) == birth) {
        out.push_back({link.family + 1, PedigreeOf(link.pedigree)});
      }
    }
  }
}

std::array<int32_t, 2> GedcomTreeSource::Partners(int32_t family) const {
  if (!tree_.IsFamily(family - 1)) return {0, 0};
  const TreeFamily& record = tree_.Family(family - 1);
  return {Number(record.husband), Number(record.wife)};
}

void GedcomTreeSource::Children(int32_t family, std::vector<FamilyChild>& out) const {
  out.clear();
  if (!tree_.IsFamily(family - 1)) return;
  for (const int32_t child : tree_.Children(family - 1)) {
    if (!tree_.IsPerson(child)) continue;
    Pedigree pedigree = Pedigree::Birth;
    for (const ChildLink& link : tree_.ChildFamilies(child)) {
      if (link.family == family - 1) {
        pedigree = PedigreeOf(link.pedigree);
        break;
      }
    }
    out.push_back({child + 1, pedigree});
  }
}

std::string GedcomTreeSource::IndexKey(std::string_view line) const { return LatinAsciiKey(line); }

std::string GedcomTreeSource::InCodePage437(std::string_view line) const {
  // Without the Unicode module the import's spelling gives nothing; the base letters still do.
  if (!UnicodeModule()) return FamilyTree::InCodePage437(line);
  return ToCp437Text(line).text;
}

}  // namespace kr
