#include "tree/snapshot_directory.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/host_files.h"
#include "tree/gedcom_tree.h"

namespace kr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTreesName = "trees";

int OpenDirectoryAt(int parent_fd, const char* name) {
  return ::openat(parent_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

SnapshotDirectory::SnapshotDirectory() {
  const Result<UserCache> cache = OpenUserCache();
  if (!cache) {
    problem_ = cache.problem.Whole();
    return;
  }
  const int root_fd = cache.value->fd;
  const std::string& root = cache.value->root;
  // Twice at most: whatever stands at the name the first time that is not a directory goes.
  for (int attempt = 0; attempt < 2 && fd_ < 0; ++attempt) {
    if (::mkdirat(root_fd, kTreesName, 0700) != 0 && errno != EEXIST) break;
    fd_ = OpenDirectoryAt(root_fd, kTreesName);
    if (fd_ < 0 && (errno == ELOOP || errno == ENOTDIR)) ::unlinkat(root_fd, kTreesName, 0);
  }
  const std::string trees = root + "/" + kTreesName;
  if (fd_ < 0) {
    problem_ = "the directory " + trees + " cannot be opened: " + std::strerror(errno);
  } else if (!MakeOwnDirectoryPrivate(fd_)) {
    problem_ = "the directory " + trees + " belongs to another user";
    ::close(fd_);
    fd_ = -1;
  }
  ::close(root_fd);
}

SnapshotDirectory::~SnapshotDirectory() {
  if (fd_ >= 0) ::close(fd_);
}

std::string SnapshotName(const std::string& full_path) {
  std::string name;
  for (unsigned char c : fs::path(full_path).stem().string()) {
    if (name.size() == 40) break;
    name += std::isalnum(c) || c == '-' || c == '_' ? static_cast<char>(c) : '_';
  }
  return fmt::format("{}-{:016x}.tree", name, StableHash(full_path));
}

Result<std::string> TreeDirectory(const std::string& gedcom_path) {
  std::error_code error;
  const fs::path full = fs::canonical(gedcom_path, error);
  if (error) return Problem{"the GEDCOM file cannot be found", {}, {}};
  const Result<UserCache> cache = OpenUserCache();
  if (!cache) return cache.problem;
  const HostDirectory root(cache.value->fd);
  const std::string name = SnapshotName(full.string());
  struct stat status {};
  if (::fstatat(root.fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
      !S_ISDIR(status.st_mode)) {
    ::unlinkat(root.fd(), name.c_str(), 0);
  }
  if (::mkdirat(root.fd(), name.c_str(), 0700) != 0 && errno != EEXIST) {
    return Problem{"the cache directory cannot be made: " + std::string(std::strerror(errno)),
                   {}, {}};
  }
  return (fs::path(cache.value->root) / name).string();
}

}  // namespace kr
