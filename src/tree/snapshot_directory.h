#pragma once
// The directory the snapshots of trees are kept in, "trees" in the user's cache directory
// ($XDG_CACHE_HOME/kinrel/, else ~/.cache/kinrel/), held open by its descriptor so that every
// snapshot is reached relative to it.
#include <string>

#include "platform/outcome.h"

namespace kr {

class SnapshotDirectory {
 public:
  // Opens it, making what is missing private to the user. The cache directory is refused when
  // a link stands at its name or it belongs to another user; a link or other file at the name
  // "trees" is replaced by the directory. Never follows a link at either name.
  SnapshotDirectory();
  ~SnapshotDirectory();
  SnapshotDirectory(const SnapshotDirectory&) = delete;
  SnapshotDirectory& operator=(const SnapshotDirectory&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& Problem() const { return problem_; }  // why it is not open

 private:
  int fd_ = -1;
  std::string problem_;
};

// The name of the snapshot of the GEDCOM file at full_path: its own name in letters a shell
// needs no quotes for, and the hash of the full path, which keeps files of one name apart.
std::string SnapshotName(const std::string& full_path);

// The directory of the user's cache that belongs to the GEDCOM file at gedcom_path, under the
// snapshot's name beside "trees", made when missing: the printer settings (KINREL.CFG), the
// reports' work files and the default report file of its tree live there, as a PAF database's
// live beside its files. A link or a file standing at the name is replaced, never followed.
// Its host path, or why the cache cannot have it.
Result<std::string> TreeDirectory(const std::string& gedcom_path);

}  // namespace kr
