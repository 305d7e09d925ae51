#include "platform/trusted_module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace kr {
namespace {

namespace fs = std::filesystem;

// The program in its build tree (the program itself, its tests) uses the module built there; any
// other copy only the one installed where the build was configured to put it. Never a place
// found relative to the program: a copy of it in a directory others write to would load what
// they planted beside it.
fs::path ModulePath(const fs::path& program, const std::string& file_name,
                    const std::string& install_directory, const std::string& build_tree_name) {
  std::error_code error;
  const fs::path build_tree = fs::canonical(build_tree_name, error);
  if (!error) {
    for (fs::path directory = program.parent_path(); directory.has_relative_path();
         directory = directory.parent_path()) {
      if (directory == build_tree) return build_tree / file_name;
    }
  }
  return fs::path(install_directory) / file_name;
}

// Code the program runs must be as trusted as the program: owned by root or by the user who runs
// it, and writable by nobody else.
std::string Untrusted(const struct stat& status, const std::string& what) {
  if (status.st_uid != 0 && status.st_uid != ::geteuid()) return what + " belongs to another user";
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) return what + " may be written by others";
  return {};
}

// The module opened for loading after its checks, as a descriptor, so that what is loaded is
// the file that was checked; or why it may not be loaded.
Result<int> OpenTrustedModule(const fs::path& path) {
  const std::string directory_path = path.parent_path().string();
  const int directory = ::open(directory_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) {
    return Problem{"", path.string(),
                   std::string(": cannot open shared object file: ") + std::strerror(errno)};
  }
  struct stat status {};
  if (::fstat(directory, &status) != 0) status = {};
  const std::string untrusted_directory = Untrusted(status, "its directory " + directory_path);
  const int fd = untrusted_directory.empty() ? ::openat(directory, path.filename().c_str(),
                                                        O_RDONLY | O_NOFOLLOW | O_CLOEXEC)
                                             : -1;
  const int open_errno = errno;
  ::close(directory);
  if (!untrusted_directory.empty()) {
    return Problem{"", path.string(), ": not loaded: " + untrusted_directory};
  }
  if (fd < 0) {
    return Problem{"", path.string(),
                   std::string(": cannot open shared object file: ") + std::strerror(open_errno)};
  }
  std::string untrusted;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    untrusted = "it is not a plain file";
  } else {
    untrusted = Untrusted(status, "it");
  }
  if (!untrusted.empty()) {
    ::close(fd);
    return Problem{"", path.string(), ": not loaded: " + untrusted};
  }
  return fd;
}

// dlerror's reason names the descriptor's path, except when a library the module needs is
// missing; the message names the module.
Problem ModuleError(const std::string& loaded, const std::string& path) {
  std::string reason = ::dlerror();
  if (reason.starts_with(loaded + ": ")) reason.erase(0, loaded.size() + 2);
  return Problem{"", path, ": " + reason};
}

}  // namespace

Result<void*> LoadTrustedModule(const std::string& file_name, const std::string& install_directory,
                                const std::string& build_tree, const char* entry_name) {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) {
    return Problem{"the program's own path cannot be read (", "/proc/self/exe",
                   ": " + error.message() + ")"};
  }
  const std::string path =
      ModulePath(program, file_name, install_directory, build_tree).string();
  const Result<int> fd = OpenTrustedModule(path);
  if (!fd) return fd.problem;
  const std::string checked = "/proc/self/fd/" + std::to_string(*fd.value);
  void* module = ::dlopen(checked.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    Problem why = ModuleError(checked, path);
    ::close(*fd.value);
    return why;
  }
  // The descriptor stays open with the module: the loader knows a module by the name it was
  // opened under, and a second module opened under a descriptor number freed by the first
  // would be taken for the first.
  void* entry = ::dlsym(module, entry_name);
  if (entry == nullptr) {
    Problem why = ModuleError(checked, path);
    ::dlclose(module);
    return why;
  }
  return entry;
}

}  // namespace kr
