#pragma once
// A GEDCOM tree written back as GEDCOM 5.5.1 in UTF-8: everything the tree holds, so that the
// file read again gives the same tree.
#include <cstdint>
#include <string>

#include "tree/gedcom_tree.h"

namespace kr {

// The SOUR of the HEAD: not that of a database's export, whose xrefs are read as its RINs. A
// tree whose xrefs are RINs keeps the database's, so that they stay RINs.
inline constexpr std::string_view kTreeExportSource = "KINDREX_TREE";

struct TreeExport {
  std::string text;
  int32_t individuals = 0;
  int32_t families = 0;
};

TreeExport ExportGedcomTree(const GedcomTree& tree);

}  // namespace kr
