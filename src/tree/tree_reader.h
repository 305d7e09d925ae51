#pragma once
// A GEDCOM file's bytes read into a family tree. The file is untrusted: whatever it holds, the
// reading ends, and the tree it gives is consistent (every link both ways and in range).
#include <cstdint>
#include <string>
#include <string_view>

#include "tree/gedcom_tree.h"

namespace kr {

struct TreeReading {
  GedcomTree tree;
  // Why the file gives no tree (not GEDCOM, no character set to read it by); the tree is then
  // empty. A file with faults still gives the tree of what could be read.
  std::string problem;
  // Links the reading could not hold: to records the file does not have, or written twice.
  int64_t links_dropped = 0;
};

// The bytes are taken so that their memory goes as soon as they are decoded.
TreeReading ReadGedcomTree(std::string bytes);

}  // namespace kr
