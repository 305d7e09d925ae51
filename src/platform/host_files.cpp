#include "platform/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace kr {
namespace {

namespace fs = std::filesystem;

// The parent of a path as a directory to open, and the name in it.
std::pair<std::string, std::string> SplitPath(const std::string& host_path) {
  const fs::path path(host_path);
  const std::string parent = path.parent_path().string();
  return {parent.empty() ? std::string(".") : parent, path.filename().string()};
}

}  // namespace

HostDirectory::HostDirectory(const std::string& host_path, bool follow_link)
    : fd_(::open(host_path.c_str(),
                 O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow_link ? 0 : O_NOFOLLOW))) {}

HostDirectory::~HostDirectory() {
  if (fd_ >= 0) ::close(fd_);
}

StagedFile::StagedFile(int directory_fd, std::string name)
    : directory_fd_(directory_fd), name_(std::move(name)) {
  // The pid keeps two programs apart; the attempt number steps past names left by a program
  // that was killed, or planted.
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = "." + name_ + ".kinrel-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    fd_ = ::openat(directory_fd_, temporary_.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0 || errno != EEXIST) break;
  }
  if (fd_ < 0) {
    temporary_.clear();
    return;
  }
  removal_.emplace([this] { Discard(); });
}

StagedFile::~StagedFile() { Discard(); }

bool StagedFile::Write(std::string_view bytes) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  return WriteAll(fd_, bytes);
}

std::string StagedFile::Commit() {
  if (fd_ < 0) return std::strerror(EBADF);
  const bool synced = ::fsync(fd_) == 0;
  const int sync_errno = errno;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!synced || !closed) {
    const std::string why = std::strerror(synced ? errno : sync_errno);
    Discard();
    return why;
  }
  if (::renameat(directory_fd_, temporary_.c_str(), directory_fd_, name_.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    Discard();
    return why;
  }
  temporary_.clear();
  removal_.reset();
  // The file is in place; a directory that cannot be synced only loses the guarantee against a
  // power cut, which the program cannot mend.
  SyncDirectory(directory_fd_);
  return {};
}

void StagedFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlinkat(directory_fd_, temporary_.c_str(), 0);
  temporary_.clear();
  removal_.reset();
}

std::string ReplaceFileAt(int directory_fd, const std::string& name, std::string_view bytes) {
  StagedFile file(directory_fd, name);
  if (!file.IsOpen()) return std::strerror(errno);
  if (!file.Write(bytes)) return std::strerror(errno);
  return file.Commit();
}

std::string ReplaceHostFile(const std::string& host_path, std::string_view bytes) {
  std::error_code error;
  if (fs::is_directory(host_path, error)) return "it is a directory";
  const auto [parent, name] = SplitPath(host_path);
  const HostDirectory directory(parent);
  if (!directory.IsOpen()) return errno == ENOENT ? "no such directory" : std::strerror(errno);
  return ReplaceFileAt(directory.fd(), name, bytes);
}

StagedDirectory::StagedDirectory(const std::string& host_path) : final_path_(host_path) {
  const auto [parent, name] = SplitPath(host_path);
  std::string pattern = parent + "/." + name + ".kinrel-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return;
  path_ = std::move(pattern);
  // mkdtemp makes it private; the directory it becomes gets the usual permissions.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(path_.c_str(), 0777 & ~mask);
  removal_.emplace([this] {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
    path_.clear();
  });
}

StagedDirectory::~StagedDirectory() {
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

std::string StagedDirectory::Commit() {
  {
    const HostDirectory made(path_);
    if (!made.IsOpen() || !SyncDirectory(made.fd())) return std::strerror(errno);
  }
  // RENAME_NOREPLACE would say the same as the EEXIST/ENOTEMPTY of a plain rename over a full
  // directory; over an empty one it would refuse what the import is allowed to take.
  if (std::rename(path_.c_str(), final_path_.c_str()) != 0) return std::strerror(errno);
  path_.clear();
  removal_.reset();
  const HostDirectory parent(SplitPath(final_path_).first);
  if (parent.IsOpen()) SyncDirectory(parent.fd());
  return {};
}

bool WriteAll(int fd, std::string_view bytes) {
  // In pieces, so that a signal stops a long write within a moment.
  constexpr size_t kPiece = 1 << 20;
  while (!bytes.empty()) {
    if (InterruptRequested()) {
      errno = EINTR;
      return false;
    }
    const ssize_t written = ::write(fd, bytes.data(), std::min(bytes.size(), kPiece));
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool NamesAStream(const std::string& host_path) {
  struct stat target {};
  if (::stat(host_path.c_str(), &target) != 0 || S_ISDIR(target.st_mode)) return false;
  if (!S_ISREG(target.st_mode)) return true;
  struct stat name {};
  if (::lstat(host_path.c_str(), &name) != 0 || !S_ISLNK(name.st_mode)) return false;
  std::error_code error;
  const std::string absolute = fs::absolute(host_path, error).lexically_normal();
  return absolute.rfind("/dev/", 0) == 0 || absolute.rfind("/proc/", 0) == 0;
}

std::string WriteIntoStream(const std::string& host_path, std::string_view bytes) {
  const int fd = ::open(host_path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENXIO ? "no program reads from it" : std::strerror(errno);
  // Only the open may not wait; a slow reader is waited for.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const bool written = WriteAll(fd, bytes);
  const int write_errno = errno;
  if (::close(fd) != 0 || !written) return std::strerror(written ? errno : write_errno);
  return {};
}

bool SyncDirectory(int directory_fd) {
  // A directory opened with O_PATH cannot be synced itself; "." of it can.
  const int fd = ::openat(directory_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return synced;
}

namespace {

bool MakePrivateDirectories(const fs::path& path) {
  std::error_code error;
  if (fs::is_directory(path, error)) return true;
  if (path.has_parent_path() && path.parent_path() != path &&
      !MakePrivateDirectories(path.parent_path())) {
    return false;
  }
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

Result<int> OpenPrivateDirectory(const std::string& path) {
  if (!MakePrivateDirectories(fs::path(path).parent_path()) ||
      (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)) {
    return Problem{"the cache directory ", path,
                   std::string(" cannot be made: ") + std::strerror(errno)};
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    return Problem{"the cache directory ", path,
                   errno == ELOOP || errno == ENOTDIR
                       ? std::string(" is not a directory (a link is not followed)")
                       : std::string(" cannot be opened: ") + std::strerror(errno)};
  }
  if (!MakeOwnDirectoryPrivate(fd)) {
    ::close(fd);
    return Problem{"the cache directory ", path, " belongs to another user"};
  }
  return fd;
}

bool MakeOwnDirectoryPrivate(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || status.st_uid != ::geteuid()) return false;
  if ((status.st_mode & 07777) != 0700) ::fchmod(fd, 0700);
  return true;
}

std::string UserDirectory(const char* variable, const char* below_home) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return std::string(value) + "/kinrel";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/" + below_home + "/kinrel";
  return {};
}

Result<UserCache> OpenUserCache() {
  std::string root = UserDirectory("XDG_CACHE_HOME", ".cache");
  if (root.empty()) {
    return Problem{"there is no cache directory: neither XDG_CACHE_HOME nor HOME is an absolute path",
                   {}, {}};
  }
  Result<int> opened = OpenPrivateDirectory(root);
  if (!opened) return std::move(opened.problem);
  return UserCache{*opened.value, std::move(root)};
}

}  // namespace kr
