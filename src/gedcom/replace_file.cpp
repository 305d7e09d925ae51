/*
 * Writes output in one of two ways, and NamesAStream tells which one fits a path. ReplaceFileWith
 * fills a temporary file next to the target and renames it over the target; WriteIntoStream opens
 * what is there and writes straight into it. Both send their bytes through WriteAll and report an
 * error as text, empty meaning success.
 */
#include "gedcom/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace kr {
namespace {

// The new file is made with O_EXCL under a name of its own, so nothing planted at that name is
// written through; its mode is the one the user's umask gives any new file.
int CreateBeside(const std::filesystem::path& target, std::string& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path name = target;
    name.replace_filename("." + target.filename().string() + ".kinrel-" +
                          std::to_string(getpid()) + "-" + std::to_string(attempt));
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Only a name already taken is worth another attempt; any other error would come back for the
    // next name too. For tree.ged and process 412 the first name is ".tree.ged.kinrel-412-0".
    if (fd >= 0 || errno != EEXIST) {
      temporary = name.string();
      return fd;
    }
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // write may take fewer bytes than offered, so the rest is offered again; a signal before the
    // first byte just repeats the call.
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

bool NamesAStream(const std::string& host_path) {
  struct stat target {};
  if (stat(host_path.c_str(), &target) != 0 || S_ISDIR(target.st_mode)) return false;
  if (!S_ISREG(target.st_mode)) return true;
  struct stat name {};
  // stat has followed the links and found a regular file. That is still a stream when the name
  // itself is a link under /dev or /proc, such as /dev/stdout redirected to a file.
  if (lstat(host_path.c_str(), &name) != 0 || !S_ISLNK(name.st_mode)) return false;
  std::error_code error;
  const std::string absolute = std::filesystem::absolute(host_path, error).lexically_normal();
  return absolute.rfind("/dev/", 0) == 0 || absolute.rfind("/proc/", 0) == 0;
}

std::string WriteIntoStream(const std::string& host_path, std::string_view bytes) {
  // Appending matters when the stream is a redirected file: what it already holds is kept.
  const int fd = open(host_path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENXIO ? "no program reads from it" : std::strerror(errno);
  // Only the open may not wait; a slow reader is waited for.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const bool written = WriteAll(fd, bytes);
  // Saved at once because close may overwrite errno.
  const int write_errno = errno;
  if (close(fd) != 0 || !written) return std::strerror(written ? errno : write_errno);
  return {};
}

std::string ReplaceFileWith(const std::string& host_path, std::string_view bytes) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::is_directory(host_path, error)) return "it is a directory";
  const fs::path target = fs::absolute(host_path, error);
  if (error) return error.message();
  if (!fs::is_directory(target.parent_path(), error)) return "no such directory";
  std::string temporary;
  const int fd = CreateBeside(target, temporary);
  if (fd < 0) return std::strerror(errno);
  // fsync comes before the rename so that the new contents are on disk before the name points to
  // them.
  const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  const int write_errno = errno;
  if (close(fd) != 0 || !written) {
    const std::string why = std::strerror(written ? errno : write_errno);
    unlink(temporary.c_str());
    return why;
  }
  // Works as one step because both names lie in the same directory.
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    unlink(temporary.c_str());
    return why;
  }
  return {};
}

}  // namespace kr
