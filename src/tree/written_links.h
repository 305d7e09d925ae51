#pragma once
// The pointers of a GEDCOM file as its records wrote them, and how they become the tree's
// links: resolved, freed of duplicates and of records the file does not have, and held both
// ways.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tree/owned_tables.h"

namespace kr {

struct WrittenPointer {
  int32_t owner = 0;  // the person or family whose record wrote it
  uint32_t offset = 0;  // of the xref pointed to, in WrittenLinks::xrefs
  uint32_t length = 0;
  WrittenPedigree pedigree = WrittenPedigree::None;  // of a FAMC
  TreeText pedigree_text;
};

struct WrittenLinks {
  std::string xrefs;  // the pointers' texts
  std::vector<WrittenPointer> spouse_families;  // FAMS, in file order
  std::vector<WrittenPointer> child_families;   // FAMC
  std::vector<WrittenPointer> husbands;         // HUSB, one a family at most
  std::vector<WrittenPointer> wives;            // WIFE
  std::vector<WrittenPointer> children;         // CHIL

  std::string_view Xref(const WrittenPointer& pointer) const {
    return std::string_view(xrefs).substr(pointer.offset, pointer.length);
  }
};

// Fills the link tables, the spans of every person and family, their partners and the xref
// table of tables; returns how many pointers could not be held.
int64_t LinkTree(OwnedTreeTables& tables, const WrittenLinks& written);

}  // namespace kr
