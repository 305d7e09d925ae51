#pragma once
// A GEDCOM file opened as a family tree: from the snapshot of its model in the user's cache
// ($XDG_CACHE_HOME/kinrel/trees/, else ~/.cache/kinrel/trees/) while the file is unchanged,
// else read from the file, and the snapshot written for the next open.
#include <optional>
#include <string>

#include "tree/gedcom_tree.h"

namespace kr {

struct OpenedTree {
  std::optional<GedcomTree> tree;  // none when the file cannot be read as a tree
  std::string problem;             // why not, for the user
  bool from_snapshot = false;
  // Why no snapshot could be used or written, if that was for want of a cache: the tree is
  // whole all the same, only the next open is slower.
  std::string cache_problem;
};

// gedcom_path is a host path; the file is only read. A snapshot that cannot be written (no
// cache directory, a full disk) costs the next open its speed, never this one its tree.
OpenedTree OpenGedcomTree(const std::string& gedcom_path);

}  // namespace kr
