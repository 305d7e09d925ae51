#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "platform/host_files.h"
#include "platform/pc_text.h"

namespace kr {
namespace {

std::array<std::string, 26> g_drives = [] {
  std::array<std::string, 26> drives;
  drives['C' - 'A'] = "/";
  return drives;
}();

std::vector<std::string> g_host_paths;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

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

// The longest path taken as the host's that dos_name is or starts with (followed by a
// separator), or null.
const std::string* HostPathPrefix(std::string_view dos_name) {
  const std::string* longest = nullptr;
  for (const std::string& path : g_host_paths) {
    const bool is_prefix =
        dos_name.starts_with(path) &&
        (dos_name.size() == path.size() || IsSeparator(path.back()) ||
         IsSeparator(dos_name[path.size()]));
    if (is_prefix && (!longest || path.size() > longest->size())) longest = &path;
  }
  return longest;
}

SplitName SplitDosName(std::string_view dos_name) {
  SplitName split;
  std::string_view rest = dos_name;
  if (const std::string* host_path = HostPathPrefix(dos_name)) {
    split.base = *host_path;
    rest.remove_prefix(host_path->size());
    if (!rest.empty() && split.base.back() != '/') split.base += '/';
  } else if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    const std::string& root = g_drives[ToCapital(rest[0]) - 'A'];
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

// The directory of a DirectoryNamesHeld: its descriptor, and its entries' spellings by their
// upper-case form, each set in byte order as a listing is matched.
struct HeldDirectory {
  std::string directory;
  int fd = -1;
  std::map<std::string, std::set<std::string>> spellings;

  void Add(const std::string& entry) { spellings[ToCapitals(entry)].insert(entry); }
  void Remove(const std::string& entry) {
    auto found = spellings.find(ToCapitals(entry));
    if (found == spellings.end()) return;
    found->second.erase(entry);
    if (found->second.empty()) spellings.erase(found);
  }
};

HeldDirectory* g_held_directory = nullptr;

// A directory held open while names in it are created, read, removed or renamed, so that
// every step reaches the same directory and the name alone is looked up at each.
class DirectoryHandle {
 public:
  explicit DirectoryHandle(std::string_view directory) : directory_(directory) {
    if (g_held_directory && g_held_directory->directory == directory_) {
      held_ = g_held_directory;
      fd_ = held_->fd;
      return;
    }
    const std::string host_path = HostPath(directory_);
    if (!host_path.empty()) fd_ = ::open(host_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  ~DirectoryHandle() {
    if (fd_ >= 0 && !held_) ::close(fd_);
  }
  DirectoryHandle(const DirectoryHandle&) = delete;
  DirectoryHandle& operator=(const DirectoryHandle&) = delete;

  int fd() const { return fd_; }
  // The spelling the name has in the directory (any letter case), or name itself when absent.
  std::string EntryName(std::string_view name) const {
    if (held_) {
      auto found = held_->spellings.find(ToCapitals(name));
      if (found == held_->spellings.end() || found->second.contains(std::string(name))) {
        return std::string(name);
      }
      return *found->second.begin();
    }
    const std::string host_path = HostPath(directory_ + std::string(name));
    const size_t slash = host_path.find_last_of('/');
    return slash == std::string::npos ? host_path : host_path.substr(slash + 1);
  }
  // What the calls made of the directory's names, for a held directory.
  void Added(const std::string& entry) const {
    if (held_) held_->Add(entry);
  }
  void Removed(const std::string& entry) const {
    if (held_) held_->Remove(entry);
  }

 private:
  std::string directory_;
  HeldDirectory* held_ = nullptr;
  int fd_ = -1;
};

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos;
}

DosFile StreamOf(int fd, const char* mode) {
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, mode);
  if (!file) ::close(fd);
  return DosFile(file);
}

// A file the program made and alone names: a regular file with one link.
bool IsOwnFile(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
}

int CreateEntry(const DirectoryHandle& handle, const std::string& entry) {
  constexpr int kAttempts = 5;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (::unlinkat(handle.fd(), entry.c_str(), 0) != 0 && errno != ENOENT) return -1;
    const int fd = ::openat(handle.fd(), entry.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// A descriptor opened for reading without waiting, as a stream when it is a plain file: a
// named pipe or a device under a file's name would otherwise hold the program at the open or at
// the first read. Anything else is closed.
DosFile PlainFileStream(int fd) {
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, 0);
  return StreamOf(fd, "rb");
}

}  // namespace

std::string HostPath(std::string_view dos_name) { return ResolveDosName(dos_name).path; }

void TakeAsHostPath(std::string host_path) {
  // The menus name the same directories again at every choice of database.
  if (host_path.empty() ||
      std::find(g_host_paths.begin(), g_host_paths.end(), host_path) != g_host_paths.end()) {
    return;
  }
  g_host_paths.push_back(std::move(host_path));
}

void MountDrive(char letter, std::string host_directory) {
  int index = ToCapital(letter) - 'A';
  if (index >= 0 && index < 26) g_drives[index] = std::move(host_directory);
}

bool DriveExists(char letter) {
  int index = ToCapital(letter) - 'A';
  return index >= 0 && index < 26 && !g_drives[index].empty() &&
         HostIsDirectory(g_drives[index]);
}

bool IsPafDatabaseFile(std::string_view dos_name) {
  std::string name = BaseName(dos_name);
  return std::any_of(kPafFileNames.begin(), kPafFileNames.end(),
                     [&name](std::string_view file_name) { return SameIgnoringCase(name, file_name); });
}

bool IsDatabaseFileOf(std::string_view dos_name, std::string_view dos_directory) {
  if (IsPafDatabaseFile(dos_name)) return true;
  struct stat target {};
  if (::stat(HostPath(dos_name).c_str(), &target) != 0) return false;
  for (std::string_view file_name : kPafFileNames) {
    struct stat file {};
    if (::stat(HostPath(std::string(dos_directory) + std::string(file_name)).c_str(), &file) == 0 &&
        file.st_dev == target.st_dev && file.st_ino == target.st_ino) {
      return true;
    }
  }
  return false;
}

DosFile OpenDosFile(std::string_view dos_name, FileOp op) {
  if (op != FileOp::OpenRead && IsPafDatabaseFile(dos_name)) return nullptr;
  const HostEntry entry = ResolveDosName(dos_name);
  if (entry.path.empty()) return nullptr;
  if (op == FileOp::OpenRead) {
    if (!IsFileEntry(entry)) return nullptr;
    return PlainFileStream(
        ::open(entry.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  }
  const int mode_flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (op == FileOp::Create ? O_TRUNC : O_APPEND);
  int fd = ::open(entry.path.c_str(), mode_flags);
  // A missing file is made exclusively, which a symbolic link that leads nowhere refuses: the
  // file would be created wherever the link points.
  if (fd < 0 && errno == ENOENT) fd = ::open(entry.path.c_str(), mode_flags | O_CREAT | O_EXCL, 0666);
  return StreamOf(fd, op == FileOp::Create ? "wb" : "ab");
}

bool DeleteDosFile(std::string_view dos_name) {
  if (IsPafDatabaseFile(dos_name)) return false;
  const HostEntry entry = ResolveDosName(dos_name);
  if (entry.path.empty() || !(IsFileEntry(entry) || HostIsDanglingLink(entry.path))) {
    return false;
  }
  return ::unlink(entry.path.c_str()) == 0;
}

DosFile CreateFileInDirectory(std::string_view directory, std::string_view name) {
  if (!IsPlainName(name) || IsPafDatabaseFile(name)) return nullptr;
  const DirectoryHandle handle(directory);
  if (handle.fd() < 0) return nullptr;
  const std::string entry = handle.EntryName(name);
  const int fd = CreateEntry(handle, entry);
  if (fd >= 0) handle.Added(entry);
  return StreamOf(fd, "wb");
}

DosFile AppendFileInDirectory(std::string_view directory, std::string_view name) {
  if (!IsPlainName(name) || IsPafDatabaseFile(name)) return nullptr;
  const DirectoryHandle handle(directory);
  if (handle.fd() < 0) return nullptr;
  const std::string entry = handle.EntryName(name);
  const int fd = ::openat(handle.fd(), entry.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  handle.Added(entry);
  if (!IsOwnFile(fd)) {
    ::close(fd);
    errno = EMLINK;
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, O_APPEND);
  return StreamOf(fd, "ab");
}

DosFile OpenFileInDirectory(std::string_view directory, std::string_view name) {
  if (!IsPlainName(name)) return nullptr;
  const DirectoryHandle handle(directory);
  if (handle.fd() < 0) return nullptr;
  const std::string entry = handle.EntryName(name);
  return PlainFileStream(
      ::openat(handle.fd(), entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
}

bool DeleteFileInDirectory(std::string_view directory, std::string_view name) {
  if (!IsPlainName(name) || IsPafDatabaseFile(name)) return false;
  const DirectoryHandle handle(directory);
  if (handle.fd() < 0) return false;
  const std::string entry = handle.EntryName(name);
  struct stat info {};
  if (::fstatat(handle.fd(), entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
      S_ISDIR(info.st_mode)) {
    return false;
  }
  if (::unlinkat(handle.fd(), entry.c_str(), 0) != 0) return false;
  handle.Removed(entry);
  return true;
}

bool RenameInDirectory(std::string_view directory, std::string_view from, std::string_view to) {
  if (!IsPlainName(from) || !IsPlainName(to) || IsPafDatabaseFile(from) ||
      IsPafDatabaseFile(to)) {
    return false;
  }
  const DirectoryHandle handle(directory);
  if (handle.fd() < 0) return false;
  const std::string from_entry = handle.EntryName(from);
  const std::string to_entry = handle.EntryName(to);
  struct stat info {};
  if (::fstatat(handle.fd(), to_entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISDIR(info.st_mode)) {
    return false;
  }
  if (::renameat(handle.fd(), from_entry.c_str(), handle.fd(), to_entry.c_str()) != 0) {
    return false;
  }
  handle.Removed(from_entry);
  handle.Added(to_entry);
  return true;
}

bool ReplaceFileInDirectory(std::string_view directory, std::string_view name,
                            std::string_view text) {
  if (!IsPlainName(name) || IsPafDatabaseFile(name)) return false;
  const DirectoryHandle handle(directory);
  if (handle.fd() < 0) return false;
  const std::string entry = handle.EntryName(name);
  if (!ReplaceFileAt(handle.fd(), entry, text).empty()) return false;
  handle.Added(entry);
  return true;
}

bool HostIsDanglingLink(const std::string& host_path) {
  struct stat info {};
  return ::lstat(host_path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
         ::stat(host_path.c_str(), &info) != 0;
}

bool DirectoryWritable(std::string_view dos_directory) {
  const std::string host = HostPath(dos_directory);
  if (host.empty() || !HostIsDirectory(host)) return false;
  return ::faccessat(AT_FDCWD, host.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool HostIsDirectory(const std::string& host_path) {
  struct stat info {};
  return ::stat(host_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool HostIsPlainFile(const std::string& host_path) {
  struct stat info {};
  return ::stat(host_path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool HostIsFile(const std::string& host_path) {
  struct stat info {};
  return ::stat(host_path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

DirectoryNamesHeld::DirectoryNamesHeld(std::string_view directory) {
  auto held = std::make_unique<HeldDirectory>();
  held->directory = std::string(directory);
  const std::string host_path = HostPath(directory);
  if (host_path.empty()) return;
  held->fd = ::open(host_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (held->fd < 0) return;
  const int listing = ::dup(held->fd);
  DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (!dir) {
    if (listing >= 0) ::close(listing);
    ::close(held->fd);
    return;
  }
  // Read from the start: the duplicate shares the descriptor's place in the directory.
  ::rewinddir(dir);
  while (dirent* entry = ::readdir(dir)) held->Add(entry->d_name);
  ::closedir(dir);
  // One held at a time: a second one for another directory leaves the first as it was.
  if (g_held_directory) {
    ::close(held->fd);
    return;
  }
  g_held_directory = held.release();
  held_ = true;
}

DirectoryNamesHeld::~DirectoryNamesHeld() {
  if (!held_) return;
  ::close(g_held_directory->fd);
  delete g_held_directory;
  g_held_directory = nullptr;
}

}  // namespace kr
