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

// The entry of directory that names component when component itself is not there: the first
// case-insensitive match in byte order, or the component unchanged when none exists.
std::string MatchMissingComponent(const std::string& directory, const std::string& component) {
  if (component == "." || component == "..") return component;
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

// The entry of directory that names component: exact first, then the first case-insensitive
// match in byte order; the component itself when none exists.
std::string MatchComponent(const std::string& directory, const std::string& component) {
  if (component == "." || component == "..") return component;
  if (Exists(directory + component)) return component;
  return MatchMissingComponent(directory, component);
}

// A DOS name taken apart: the host root it starts from ("/", a drive's directory, or nothing
// for a relative name) and its components.
struct SplitName {
  bool mounted = true;
  std::string base;
  std::vector<std::string> components;
  bool trailing = false;
};

SplitName SplitDosName(std::string_view dos_name) {
  SplitName split;
  std::string_view rest = dos_name;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    const std::string& root = g_drives[std::toupper(static_cast<unsigned char>(rest[0])) - 'A'];
    if (root.empty()) {
      split.mounted = false;
      return split;
    }
    split.base = root;
    if (split.base.back() != '/') split.base += '/';
    rest.remove_prefix(2);
  } else if (!rest.empty() && IsSeparator(rest.front())) {
    split.base = "/";
  }
  split.trailing = !rest.empty() && IsSeparator(rest.back());
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = start;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    if (end > start) split.components.emplace_back(rest.substr(start, end - start));
    start = end + 1;
  }
  return split;
}

// base followed by the first count components, as the walk below spells a directory.
std::string JoinComponents(const SplitName& split, size_t count) {
  std::string path = split.base;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) path += '/';
    path += split.components[i];
  }
  return path;
}

bool Refused(FileOp op, const std::string& host_path) {
  return g_failure_hook && g_failure_hook(op, host_path);
}

std::string BaseName(std::string_view dos_name) {
  size_t cut = dos_name.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? dos_name : dos_name.substr(cut + 1));
}

// A host path with what the walk learnt on the way: when known, whether the path exists as
// named and, if so, its lstat.
struct HostEntry {
  std::string path;
  bool known = false;
  bool exists = false;
  struct stat info {};
};

// When the name exists as given, every directory on its way does too, so one look at the whole
// path stands for the look at each component; that is the common case of every work-file
// open. Otherwise the walk starts after the longest prefix that exists as given.
HostEntry ResolveDosName(std::string_view dos_name) {
  HostEntry entry;
  const SplitName split = SplitDosName(dos_name);
  if (!split.mounted) return entry;
  const size_t count = split.components.size();
  size_t exact = count;
  std::string path = JoinComponents(split, count);
  if (count > 0) {
    entry.known = true;
    entry.exists = ::lstat(path.c_str(), &entry.info) == 0;
    if (!entry.exists) {
      --exact;
      path = JoinComponents(split, exact);
      while (exact > 0 && !Exists(path)) {
        --exact;
        path = JoinComponents(split, exact);
      }
    }
  }
  for (size_t i = exact; i < count; ++i) {
    const std::string directory = path.empty() || path.back() == '/' ? path : path + "/";
    if (i > 0) path += '/';
    // The component right after the prefix that exists is known to be missing as given.
    const std::string& component = split.components[i];
    const std::string matched = i == exact ? MatchMissingComponent(directory, component)
                                           : MatchComponent(directory, component);
    path += matched;
    // Only a last name that matched nothing in a directory that exists is known to be missing.
    if (i + 1 < count || i != exact || matched != component || component == "." ||
        component == "..") {
      entry.known = false;
    }
  }
  if (path.empty()) {
    entry.path = split.trailing || dos_name.empty() ? std::string(".") : path;
    entry.known = false;
    return entry;
  }
  if (split.trailing && path.back() != '/') path += '/';
  entry.path = std::move(path);
  return entry;
}

// What a stat of the path would say about a plain file, from the look the walk took when it
// stands for that (a symbolic link is followed only by a fresh look).
bool IsFileEntry(const HostEntry& entry) {
  if (entry.known && !entry.exists) return false;
  if (entry.known && !S_ISLNK(entry.info.st_mode)) return !S_ISDIR(entry.info.st_mode);
  return HostIsFile(entry.path);
}

}  // namespace

std::string HostPath(std::string_view dos_name) { return ResolveDosName(dos_name).path; }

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
  const HostEntry entry = ResolveDosName(dos_name);
  if (entry.path.empty() || Refused(op, entry.path)) return nullptr;
  const char* mode = op == FileOp::OpenRead ? "rb" : op == FileOp::Create ? "wb" : "ab";
  if (op == FileOp::OpenRead && !IsFileEntry(entry)) return nullptr;
  return DosFile(std::fopen(entry.path.c_str(), mode));
}

DosFile CreateFreshDosFile(std::string_view dos_name) {
  if (IsPafDatabaseFile(dos_name)) return nullptr;
  const HostEntry entry = ResolveDosName(dos_name);
  if (entry.path.empty() || Refused(FileOp::Create, entry.path)) return nullptr;
  // A link of its own, or a file shared by several names, is cut to nothing as Create does.
  if (entry.known && entry.exists && S_ISREG(entry.info.st_mode) && entry.info.st_nlink == 1) {
    ::unlink(entry.path.c_str());
  }
  return DosFile(std::fopen(entry.path.c_str(), "wb"));
}

bool DeleteDosFile(std::string_view dos_name) {
  if (IsPafDatabaseFile(dos_name)) return false;
  const HostEntry entry = ResolveDosName(dos_name);
  if (entry.path.empty() || Refused(FileOp::Delete, entry.path) || !IsFileEntry(entry)) {
    return false;
  }
  return ::unlink(entry.path.c_str()) == 0;
}

bool RenameDosFile(std::string_view from, std::string_view to) {
  if (IsPafDatabaseFile(from) || IsPafDatabaseFile(to)) return false;
  const std::string from_path = HostPath(from);
  const HostEntry target = ResolveDosName(to);
  const bool target_exists = target.known ? target.exists : Exists(target.path);
  if (from_path.empty() || target.path.empty() || target_exists ||
      Refused(FileOp::Rename, target.path)) {
    return false;
  }
  return std::rename(from_path.c_str(), target.path.c_str()) == 0;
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
