#pragma once
// The hold on a database directory between processes that reports and imports take: an flock on
// the open directory, which the system drops when the holder ends in any way, so a program that
// was killed never leaves the directory held.
#include <string>

namespace kr {

class DirectoryLock {
 public:
  enum class Attempt { Taken, Busy, Unlockable };

  // Opens the directory without taking the lock.
  explicit DirectoryLock(const std::string& host_path);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // Unlockable: the directory cannot be opened, or its file system has no locks.
  Attempt TryLock();

 private:
  int fd_ = -1;
};

}  // namespace kr
