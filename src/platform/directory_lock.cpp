#include "platform/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace kr {

DirectoryLock::DirectoryLock(const std::string& host_path) {
  if (!host_path.empty()) fd_ = ::open(host_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

DirectoryLock::~DirectoryLock() {
  // Closing the descriptor drops the lock.
  if (fd_ >= 0) ::close(fd_);
}

DirectoryLock::Attempt DirectoryLock::TryLock() {
  if (fd_ < 0) return Attempt::Unlockable;
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return Attempt::Busy;
    if (errno != EINTR) return Attempt::Unlockable;
  }
  return Attempt::Taken;
}

}  // namespace kr
