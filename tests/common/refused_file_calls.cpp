// The C library's names are defined here as the library declares them; fortified headers would
// turn some of them into inline wrappers of other names.
#undef _FORTIFY_SOURCE
#include "common/refused_file_calls.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <optional>
#include <utility>

namespace kr::test {
namespace {

const RefusedFileCalls::Refusal* g_refusal = nullptr;
// The refusal's own file calls, and the C library's under them, go through unasked.
thread_local bool t_asking = false;

// The next definition of name after the test program's: the C library's own.
template <typename Function>
Function* Next(const char* name) {
  return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

std::string WholePath(int directory_fd, const char* path) {
  if (!path || path[0] == '/') return path ? path : "";
  const std::string link = directory_fd == AT_FDCWD
                               ? std::string("/proc/self/cwd")
                               : "/proc/self/fd/" + std::to_string(directory_fd);
  char directory[PATH_MAX];
  const ssize_t length = ::readlink(link.c_str(), directory, sizeof directory);
  if (length <= 0) return path;
  std::string whole(directory, static_cast<size_t>(length));
  if (whole.back() != '/') whole += '/';
  return whole + path;
}

// True, with errno set to error, when the refusal refuses op; errno is kept otherwise.
bool Refused(FileCall op, int directory_fd, const char* path, int error = EACCES) {
  if (!g_refusal || t_asking) return false;
  const int kept = errno;
  t_asking = true;
  const bool refused = (*g_refusal)(op, WholePath(directory_fd, path));
  t_asking = false;
  errno = refused ? error : kept;
  return refused;
}

std::optional<FileCall> OpenOf(int flags) {
  if (flags & (O_DIRECTORY | O_PATH)) return std::nullopt;
  if (flags & O_APPEND) return FileCall::Append;
  if ((flags & (O_CREAT | O_TRUNC)) || (flags & O_ACCMODE) != O_RDONLY) return FileCall::Create;
  return FileCall::OpenRead;
}

bool OpenRefused(int directory_fd, const char* path, int flags) {
  const std::optional<FileCall> op = OpenOf(flags);
  return op && Refused(*op, directory_fd, path);
}

bool TakesMode(int flags) { return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE; }

}  // namespace

RefusedFileCalls::RefusedFileCalls(Refusal refuse) : refuse_(std::move(refuse)), outer_(g_refusal) {
  g_refusal = &refuse_;
}

RefusedFileCalls::~RefusedFileCalls() { g_refusal = outer_; }

}  // namespace kr::test

using kr::test::FileCall;
using kr::test::Next;
using kr::test::OpenRefused;
using kr::test::Refused;
using kr::test::TakesMode;

extern "C" {

int open(const char* path, int flags, ...) {
  static const auto next = Next<int(const char*, int, ...)>("open");
  va_list rest;
  va_start(rest, flags);
  const int mode = TakesMode(flags) ? va_arg(rest, int) : 0;
  va_end(rest);
  if (OpenRefused(AT_FDCWD, path, flags)) return -1;
  return next(path, flags, mode);
}

int openat(int directory_fd, const char* path, int flags, ...) {
  static const auto next = Next<int(int, const char*, int, ...)>("openat");
  va_list rest;
  va_start(rest, flags);
  const int mode = TakesMode(flags) ? va_arg(rest, int) : 0;
  va_end(rest);
  if (OpenRefused(directory_fd, path, flags)) return -1;
  return next(directory_fd, path, flags, mode);
}

int unlink(const char* path) noexcept {
  static const auto next = Next<int(const char*)>("unlink");
  if (Refused(FileCall::Delete, AT_FDCWD, path)) return -1;
  return next(path);
}

int unlinkat(int directory_fd, const char* path, int flags) noexcept {
  static const auto next = Next<int(int, const char*, int)>("unlinkat");
  if (!(flags & AT_REMOVEDIR) && Refused(FileCall::Delete, directory_fd, path)) return -1;
  return next(directory_fd, path, flags);
}

int rename(const char* from, const char* to) noexcept {
  static const auto next = Next<int(const char*, const char*)>("rename");
  if (Refused(FileCall::Rename, AT_FDCWD, to)) return -1;
  return next(from, to);
}

int renameat(int from_fd, const char* from, int to_fd, const char* to) noexcept {
  static const auto next = Next<int(int, const char*, int, const char*)>("renameat");
  if (Refused(FileCall::Rename, to_fd, to)) return -1;
  return next(from_fd, from, to_fd, to);
}

int faccessat(int directory_fd, const char* path, int mode, int flags) noexcept {
  static const auto next = Next<int(int, const char*, int, int)>("faccessat");
  if ((mode & W_OK) && Refused(FileCall::Create, directory_fd, path, EROFS)) return -1;
  return next(directory_fd, path, mode, flags);
}

}  // extern "C"
