#include "tree/written_links.h"

#include <algorithm>

namespace kr {
namespace {

uint64_t PairKey(int32_t first, int32_t second) {
  return (uint64_t{static_cast<uint32_t>(first)} << 32) | static_cast<uint32_t>(second);
}

bool Contains(const std::vector<uint64_t>& sorted_keys, uint64_t key) {
  return std::binary_search(sorted_keys.begin(), sorted_keys.end(), key);
}

std::vector<uint64_t> SortedKeys(std::vector<uint64_t> keys) {
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Spans from counts, laid out one after another in owner order; cursors start at each first.
std::vector<TreeSpan> SpansOfCounts(const std::vector<uint32_t>& counts) {
  std::vector<TreeSpan> spans(counts.size());
  uint32_t next = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    spans[i] = {next, counts[i]};
    next += counts[i];
  }
  return spans;
}

// The xrefs of the records in a table of their own, which the look-ups of millions of pointers
// read in place of the far larger tables of records.
template <typename Record>
std::vector<TreeText> XrefsOf(const std::vector<Record>& records) {
  std::vector<TreeText> xrefs;
  xrefs.reserve(records.size());
  for (const Record& record : records) xrefs.push_back(record.xref);
  return xrefs;
}

struct Resolver {
  Resolver(const OwnedTreeTables& tables, const WrittenLinks& written)
      : arena(tables.arena),
        written(written),
        person_xrefs(XrefsOf(tables.people)),
        family_xrefs(XrefsOf(tables.families)),
        key(tables.xref_key),
        person_slots(Slots(person_xrefs)),
        family_slots(Slots(family_xrefs)) {}

  struct XrefOf {
    std::string_view arena;
    const std::vector<TreeText>& xrefs;
    std::string_view operator()(int32_t i) const {
      return arena.substr(xrefs[i].Offset(), xrefs[i].Length());
    }
  };

  int32_t Person(const WrittenPointer& pointer) const {
    return LookUpXref(person_slots, written.Xref(pointer), XrefOf{arena, person_xrefs}, key);
  }
  int32_t Family(const WrittenPointer& pointer) const {
    return LookUpXref(family_slots, written.Xref(pointer), XrefOf{arena, family_xrefs}, key);
  }
  std::vector<int32_t> Slots(const std::vector<TreeText>& xrefs) const {
    return BuildXrefSlots(static_cast<int32_t>(xrefs.size()), XrefOf{arena, xrefs}, key);
  }

  std::string_view arena;
  const WrittenLinks& written;
  std::vector<TreeText> person_xrefs, family_xrefs;
  HashKey key;
  std::vector<int32_t> person_slots, family_slots;
};

struct PartnerLink {
  int32_t person;
  int32_t family;
};

// A FAMS to a family that does not name the person takes a free partner place of the family,
// the one the person's sex suggests first; false when the family has two other partners.
bool TakePartnerPlace(TreeFamily& family, int32_t person, char sex) {
  if (family.husband == person || family.wife == person) return true;
  int32_t* first = sex == 'F' ? &family.wife : &family.husband;
  int32_t* second = sex == 'F' ? &family.husband : &family.wife;
  if (*first == kNoPerson) {
    *first = person;
    return true;
  }
  if (*second == kNoPerson) {
    *second = person;
    return true;
  }
  return false;
}

int64_t LinkPartners(OwnedTreeTables& tables, const WrittenLinks& written,
                     const Resolver& resolve) {
  int64_t dropped = 0;
  auto take_partner = [&](const std::vector<WrittenPointer>& pointers, int32_t TreeFamily::*slot) {
    for (const WrittenPointer& pointer : pointers) {
      const int32_t person = resolve.Person(pointer);
      if (person == kNoPerson) {
        ++dropped;
      } else {
        tables.families[pointer.owner].*slot = person;
      }
    }
  };
  take_partner(written.husbands, &TreeFamily::husband);
  take_partner(written.wives, &TreeFamily::wife);
  for (TreeFamily& family : tables.families) {
    if (family.wife != kNoPerson && family.wife == family.husband) {
      family.wife = kNoPerson;
      ++dropped;
    }
  }

  const size_t family_count = tables.families.size();
  std::vector<int32_t> last_owner(family_count, kNoPerson);
  std::vector<PartnerLink> listed;
  listed.reserve(written.spouse_families.size());
  for (const WrittenPointer& pointer : written.spouse_families) {
    const int32_t family = resolve.Family(pointer);
    if (family == kNoFamily || last_owner[family] == pointer.owner ||
        !TakePartnerPlace(tables.families[family], pointer.owner,
                          tables.people[pointer.owner].sex)) {
      ++dropped;
      continue;
    }
    last_owner[family] = pointer.owner;
    listed.push_back({pointer.owner, family});
  }
  std::vector<uint64_t> listed_keys;
  listed_keys.reserve(listed.size());
  for (const PartnerLink& link : listed) listed_keys.push_back(PairKey(link.family, link.person));
  listed_keys = SortedKeys(std::move(listed_keys));

  std::vector<uint32_t> counts(tables.people.size(), 0);
  for (const PartnerLink& link : listed) ++counts[link.person];
  std::vector<PartnerLink> unlisted;
  for (int32_t f = 0; f < static_cast<int32_t>(family_count); ++f) {
    for (int32_t partner : {tables.families[f].husband, tables.families[f].wife}) {
      if (partner != kNoPerson && !Contains(listed_keys, PairKey(f, partner))) {
        unlisted.push_back({partner, f});
        ++counts[partner];
      }
    }
  }
  const std::vector<TreeSpan> spans = SpansOfCounts(counts);
  tables.partner_links.assign(listed.size() + unlisted.size(), kNoFamily);
  std::vector<uint32_t> cursor(spans.size());
  for (size_t p = 0; p < spans.size(); ++p) {
    tables.people[p].partner_families = spans[p];
    cursor[p] = spans[p].first;
  }
  for (const auto* links : {&listed, &unlisted}) {
    for (const PartnerLink& link : *links) tables.partner_links[cursor[link.person]++] = link.family;
  }
  return dropped;
}

int64_t LinkChildren(OwnedTreeTables& tables, const WrittenLinks& written,
                     const Resolver& resolve) {
  int64_t dropped = 0;
  const size_t person_count = tables.people.size();
  const size_t family_count = tables.families.size();

  struct FamcLink {
    int32_t person;
    ChildLink link;
  };
  std::vector<FamcLink> famc;
  famc.reserve(written.child_families.size());
  std::vector<int32_t> last_owner(family_count, kNoPerson);
  for (const WrittenPointer& pointer : written.child_families) {
    const int32_t family = resolve.Family(pointer);
    if (family == kNoFamily || last_owner[family] == pointer.owner) {
      ++dropped;
      continue;
    }
    last_owner[family] = pointer.owner;
    famc.push_back({pointer.owner, {family, pointer.pedigree, pointer.pedigree_text}});
  }
  struct ChilLink {
    int32_t family;
    int32_t person;
  };
  std::vector<ChilLink> chil;
  chil.reserve(written.children.size());
  std::vector<int32_t> last_family(person_count, kNoFamily);
  for (const WrittenPointer& pointer : written.children) {
    const int32_t person = resolve.Person(pointer);
    if (person == kNoPerson || last_family[person] == pointer.owner) {
      ++dropped;
      continue;
    }
    last_family[person] = pointer.owner;
    chil.push_back({pointer.owner, person});
  }

  std::vector<uint64_t> famc_keys, chil_keys;
  famc_keys.reserve(famc.size());
  chil_keys.reserve(chil.size());
  for (const FamcLink& link : famc) famc_keys.push_back(PairKey(link.person, link.link.family));
  for (const ChilLink& link : chil) chil_keys.push_back(PairKey(link.family, link.person));
  famc_keys = SortedKeys(std::move(famc_keys));
  chil_keys = SortedKeys(std::move(chil_keys));

  // A person's families as a child: their FAMC lines, then the families listing them alone.
  std::vector<uint32_t> person_counts(person_count, 0);
  for (const FamcLink& link : famc) ++person_counts[link.person];
  std::vector<FamcLink> only_chil;
  for (const ChilLink& link : chil) {
    if (!Contains(famc_keys, PairKey(link.person, link.family))) {
      only_chil.push_back({link.person, {link.family, WrittenPedigree::None, {}}});
      ++person_counts[link.person];
    }
  }
  const std::vector<TreeSpan> person_spans = SpansOfCounts(person_counts);
  tables.child_links.assign(famc.size() + only_chil.size(), ChildLink{});
  std::vector<uint32_t> cursor(person_count);
  for (size_t p = 0; p < person_count; ++p) {
    tables.people[p].child_families = person_spans[p];
    cursor[p] = person_spans[p].first;
  }
  for (const auto* links : {&famc, &only_chil}) {
    for (const FamcLink& link : *links) tables.child_links[cursor[link.person]++] = link.link;
  }

  // A family's children: its CHIL lines, then the people naming it alone.
  std::vector<uint32_t> family_counts(family_count, 0);
  for (const ChilLink& link : chil) ++family_counts[link.family];
  std::vector<ChilLink> only_famc;
  for (const FamcLink& link : famc) {
    if (!Contains(chil_keys, PairKey(link.link.family, link.person))) {
      only_famc.push_back({link.link.family, link.person});
      ++family_counts[link.link.family];
    }
  }
  const std::vector<TreeSpan> family_spans = SpansOfCounts(family_counts);
  tables.children_links.assign(chil.size() + only_famc.size(), kNoPerson);
  cursor.assign(family_count, 0);
  for (size_t f = 0; f < family_count; ++f) {
    tables.families[f].children = family_spans[f];
    cursor[f] = family_spans[f].first;
  }
  for (const auto* links : {&chil, &only_famc}) {
    for (const ChilLink& link : *links) tables.children_links[cursor[link.family]++] = link.person;
  }
  return dropped;
}

}  // namespace

int64_t LinkTree(OwnedTreeTables& tables, const WrittenLinks& written) {
  tables.xref_key = RandomHashKey();
  const Resolver resolve(tables, written);
  const int64_t dropped =
      LinkPartners(tables, written, resolve) + LinkChildren(tables, written, resolve);
  tables.xref_slots = resolve.person_slots;
  return dropped;
}

}  // namespace kr
