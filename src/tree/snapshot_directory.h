#pragma once
// The directory the snapshots of trees are kept in, "trees" in the user's cache directory
// ($XDG_CACHE_HOME/kinrel/, else ~/.cache/kinrel/), held open by its descriptor so that every
// snapshot is reached relative to it.
#include <string>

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

}  // namespace kr
