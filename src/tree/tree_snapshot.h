#pragma once
// The snapshot of a tree: its tables written as they lie in memory behind a header that says
// what file they were read from, so that a later open maps them and uses them in place instead
// of reading the file again. A snapshot is a cache and is trusted for nothing: one that is not
// ours, of another version or layout, short, or for another file or another state of it is not
// used; inside, every reference is checked where it is followed (see GedcomTree).
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

#include "tree/gedcom_tree.h"

namespace kr {

// What a GEDCOM file was when it was read: a file with another identity may hold other bytes.
struct GedcomStamp {
  std::string path;  // full, without links
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modified_ns = 0;
  int64_t changed_ns = 0;
  bool operator==(const GedcomStamp&) const = default;
};

// Writes the snapshot under name in the directory, beside it first and renamed into place:
// empty on success, else why (and the name holds what it held).
std::string WriteTreeSnapshot(int directory_fd, const std::string& name, const GedcomTree& tree,
                              const GedcomStamp& stamp);

// The tree of the snapshot under name when it is a whole snapshot of this version for exactly
// this stamp; none otherwise (missing, a link, not the user's, damaged, stale).
std::optional<GedcomTree> ReadTreeSnapshot(int directory_fd, const std::string& name,
                                           const GedcomStamp& stamp);

}  // namespace kr
