#include "platform/dos_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <vector>

namespace kr {
namespace {

std::array<std::string, 26> g_drives = [] {
  std::array<std::string, 26> drives;
  drives['C' - 'A'] = "/";
  return drives;
}();

std::function<bool(FileOp, const std::string&)> g_failure_hook;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// The entry of directory that names component: exact first, then the first case-insensitive
// match in byte order; the component itself when none exists.
std::string MatchComponent(const std::string& directory, const std::string& component) {
  if (component == "." || component == "..") return component;
  std::string joined = directory + component;
  if (Exists(joined)) return component;
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return component;
  std::string best;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (SameIgnoringCase(name, component) && (best.empty() || name < best)) best = name;
  }
  ::closedir(dir);
  return best.empty() ? component : best;
}

bool Refused(FileOp op, const std::string& host_path) {
  return g_failure_hook && g_failure_hook(op, host_path);
}

std::string BaseName(std::string_view dos_name) {
  size_t cut = dos_name.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? dos_name : dos_name.substr(cut + 1));
}

}  // namespace

std::string HostPath(std::string_view dos_name) {
  std::string base;
  std::string_view rest = dos_name;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    const std::string& root = g_drives[std::toupper(static_cast<unsigned char>(rest[0])) - 'A'];
    if (root.empty()) return {};
    base = root;
    if (base.back() != '/') base += '/';
    rest.remove_prefix(2);
    while (!rest.empty() && IsSeparator(rest.front())) rest.remove_prefix(1);
  } else if (!rest.empty() && IsSeparator(rest.front())) {
    base = "/";
    while (!rest.empty() && IsSeparator(rest.front())) rest.remove_prefix(1);
  }
  const bool trailing = !rest.empty() && IsSeparator(rest.back());
  std::string path = base;
  size_t start = 0;
  bool first = true;
  while (start <= rest.size()) {
    size_t end = start;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    if (end > start) {
      if (!first) path += '/';
      path += MatchComponent(path.empty() || path.back() == '/' ? path : path + "/",
                             std::string(rest.substr(start, end - start)));
      first = false;
    }
    start = end + 1;
  }
  if (path.empty()) return trailing || dos_name.empty() ? std::string(".") : path;
  if (trailing && path.back() != '/') path += '/';
  return path;
}

void MountDrive(char letter, std::string host_directory) {
  int index = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (index >= 0 && index < 26) g_drives[index] = std::move(host_directory);
}

bool DriveExists(char letter) {
  int index = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  return index >= 0 && index < 26 && !g_drives[index].empty() &&
         HostIsDirectory(g_drives[index]);
}

bool IsPafDatabaseFile(std::string_view dos_name) {
  std::string name = BaseName(dos_name);
  return SameIgnoringCase(name, "INDIV2.DAT") || SameIgnoringCase(name, "MARR2.DAT") ||
         SameIgnoringCase(name, "NAME2.DAT");
}

DosFile OpenDosFile(std::string_view dos_name, FileOp op) {
  if (op != FileOp::OpenRead && IsPafDatabaseFile(dos_name)) return nullptr;
  std::string path = HostPath(dos_name);
  if (path.empty() || Refused(op, path)) return nullptr;
  const char* mode = op == FileOp::OpenRead ? "rb" : op == FileOp::Create ? "wb" : "ab";
  if (op == FileOp::OpenRead && !HostIsFile(path)) return nullptr;
  return DosFile(std::fopen(path.c_str(), mode));
}

bool DeleteDosFile(std::string_view dos_name) {
  if (IsPafDatabaseFile(dos_name)) return false;
  std::string path = HostPath(dos_name);
  if (path.empty() || Refused(FileOp::Delete, path) || !HostIsFile(path)) return false;
  return ::unlink(path.c_str()) == 0;
}

bool RenameDosFile(std::string_view from, std::string_view to) {
  if (IsPafDatabaseFile(from) || IsPafDatabaseFile(to)) return false;
  std::string from_path = HostPath(from);
  std::string to_path = HostPath(to);
  if (from_path.empty() || to_path.empty() || Exists(to_path) ||
      Refused(FileOp::Rename, to_path)) {
    return false;
  }
  return std::rename(from_path.c_str(), to_path.c_str()) == 0;
}

bool HostIsDirectory(const std::string& host_path) {
  struct stat info {};
  return ::stat(host_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool HostIsFile(const std::string& host_path) {
  struct stat info {};
  return ::stat(host_path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

void SetFileFailureHook(std::function<bool(FileOp, const std::string&)> hook) {
  g_failure_hook = std::move(hook);
}

}  // namespace kr
