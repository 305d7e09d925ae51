#pragma once
// The tables of a tree held in memory of its own, as a reading or a snapshot's copy makes them.
#include <string>
#include <vector>

#include "tree/gedcom_tree.h"

namespace kr {

struct OwnedTreeTables {
  std::vector<TreePerson> people;
  std::vector<TreeFamily> families;
  std::vector<int32_t> partner_links;
  std::vector<ChildLink> child_links;
  std::vector<int32_t> children_links;
  std::vector<int32_t> xref_slots;
  HashKey xref_key;
  std::string arena;
  bool rins_from_xrefs = false;
};

// The tree keeps the tables alive as long as it or a copy of it lives.
GedcomTree TreeOfOwnedTables(OwnedTreeTables tables);

// The xref table of GedcomTree::FindPerson for these people: the first of two with one xref
// wins. xref_of(i) gives the text of record i.
template <typename XrefOf>
std::vector<int32_t> BuildXrefSlots(int32_t count, XrefOf xref_of, HashKey key) {
  size_t size = 16;
  while (size < static_cast<size_t>(count) * 2) size *= 2;
  std::vector<int32_t> slots(size, kNoPerson);
  const size_t mask = size - 1;
  for (int32_t i = 0; i < count; ++i) {
    const std::string_view xref = xref_of(i);
    size_t at = KeyedHash(xref, key) & mask;
    while (slots[at] != kNoPerson && xref_of(slots[at]) != xref) at = (at + 1) & mask;
    if (slots[at] == kNoPerson) slots[at] = i;
  }
  return slots;
}

template <typename XrefOf>
int32_t LookUpXref(const std::vector<int32_t>& slots, std::string_view xref, XrefOf xref_of,
                   HashKey key) {
  const size_t mask = slots.size() - 1;
  for (size_t at = KeyedHash(xref, key) & mask;; at = (at + 1) & mask) {
    if (slots[at] == kNoPerson || xref_of(slots[at]) == xref) return slots[at];
  }
}

}  // namespace kr
