#include "support/dos_services.h"

#include <dirent.h>
#include <unistd.h>

#include "platform/dos_files.h"
#include "platform/pc_text.h"

namespace kr {
namespace {

constexpr size_t kLongestPathPart = 1024;
constexpr size_t kLongestProgramPath = 65536;

enum class EntryKind { Directory, File };

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string_view DropTrailingSeparator(std::string_view name) {
  if (!name.empty() && IsSeparator(name.back())) name.remove_suffix(1);
  return name;
}

// "*" any run, "?" exactly one character, letters in either case; backtracks only to the last
// "*", so no pattern costs more than the product of the two lengths.
bool MatchesGlob(std::string_view pattern, std::string_view name) {
  size_t p = 0;
  size_t n = 0;
  size_t star = std::string_view::npos;
  size_t star_name = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || ToCapital(pattern[p]) == ToCapital(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_name = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// A directory search treats a name without an extension as having an empty one, so "*.*"
// finds every entry and "README.*" finds README.
bool MatchesSearchPattern(std::string_view pattern, std::string_view name) {
  if (MatchesGlob(pattern, name)) return true;
  return pattern.size() >= 2 && pattern.ends_with(".*") &&
         name.find('.') == std::string_view::npos &&
         MatchesGlob(pattern.substr(0, pattern.size() - 2), name);
}

bool IsKind(const std::string& host_path, EntryKind kind) {
  return kind == EntryKind::Directory ? HostIsDirectory(host_path) : HostIsFile(host_path);
}

// Whether the DOS name, whose last component may hold "?" and "*", names an entry of kind.
bool FindEntry(std::string_view dos_name, EntryKind kind) {
  // No host name holds a zero byte; the host calls would test the text before it instead.
  if (dos_name.find('\0') != std::string_view::npos) return false;
  // Wildcards count only behind the last separator; those in a directory name go to HostPath as
  // they are.
  const size_t cut = dos_name.find_last_of("\\/:");
  const std::string_view last = cut == std::string_view::npos ? dos_name : dos_name.substr(cut + 1);
  if (last.find_first_of("?*") == std::string_view::npos) {
    const std::string host_path = HostPath(dos_name);
    return !host_path.empty() && IsKind(host_path, kind);
  }
  // The separator stays on the directory part, so "\*.TXT" searches "\" and not an empty name.
  std::string directory =
      cut == std::string_view::npos ? "." : HostPath(dos_name.substr(0, cut + 1));
  if (directory.empty()) return false;
  if (directory.back() != '/') directory += '/';
  DIR* listing = ::opendir(directory.c_str());
  if (!listing) return false;
  bool found = false;
  while (!found) {
    const dirent* entry = ::readdir(listing);
    if (!entry) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !MatchesSearchPattern(last, name)) continue;
    // A matching name of the wrong kind does not end the search; a later entry may still fit.
    found = IsKind(directory + entry->d_name, kind);
  }
  ::closedir(listing);
  return found;
}

// True is -1 and not 1, so callers should compare with 0.
int16_t Truth(bool value) { return value ? -1 : 0; }

}  // namespace

std::string ProgramPath() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0) return {};
    // readlink cuts a long path without saying so and adds no zero byte. A completely filled
    // buffer may therefore hold a cut path, and the call is repeated with twice the room, from 256
    // up to 65536 bytes.
    if (static_cast<size_t>(length) < path.size()) {
      path.resize(static_cast<size_t>(length));
      return path;
    }
    if (path.size() >= kLongestProgramPath) return {};
    path.resize(path.size() * 2);
  }
}

std::string PathPart(int16_t part, std::string_view path) {
  const bool has_drive = path.size() >= 2 && path[1] == ':';
  const size_t last_slash = path.find_last_of("\\/");
  const size_t last_separator = path.find_last_of("\\/:");
  const std::string_view name =
      last_separator == std::string_view::npos ? path : path.substr(last_separator + 1);
  // The dot is sought in the name alone, so "A.B\C" has no extension; ".CFG" has an empty stem and
  // the extension "CFG".
  const size_t dot = name.rfind('.');
  const size_t directory_start = has_drive ? 2 : 0;
  std::string_view result;
  // For "C:\DIR\NAME.EXT" parts 1 to 6 are "C:", "\DIR\", "C:\DIR\", "NAME", "EXT" and "NAME.EXT".
  // Any other number gives an empty text.
  switch (part) {
    case 1:
      if (has_drive) result = path.substr(0, 2);
      break;
    case 2:
      // In "\:" the only slash lies before directory_start; without the second test the length
      // would wrap below zero.
      if (last_slash != std::string_view::npos && last_slash >= directory_start) {
        result = path.substr(directory_start, last_slash + 1 - directory_start);
      }
      break;
    case 3:
      if (last_slash != std::string_view::npos) result = path.substr(0, last_slash + 1);
      break;
    case 4:
      result = dot == std::string_view::npos ? name : name.substr(0, dot);
      break;
    case 5:
      if (dot != std::string_view::npos) result = name.substr(dot + 1);
      break;
    case 6:
      result = name;
      break;
    default:
      break;
  }
  // A part over the limit comes back empty, not shortened, so no caller works with a wrong path.
  if (result.size() > kLongestPathPart) return {};
  return std::string(result);
}

int16_t DirExists(std::string_view path) {
  if (path.empty()) return 0;
  // A lone separator is answered here because trimming it would leave an empty name. For the same
  // reason "C:\" goes to the drive test below: trimmed, it would be just "C:".
  if (path.size() == 1 && IsSeparator(path[0])) return -1;
  if (path.size() == 3 && path[1] == ':') return Truth(DriveExists(path[0]));
  return Truth(FindEntry(DropTrailingSeparator(path), EntryKind::Directory));
}

int16_t FileExists(std::string_view file_name) {
  const std::string_view name = DropTrailingSeparator(file_name);
  if (name.empty()) return 0;
  return Truth(FindEntry(name, EntryKind::File));
}

}  // namespace kr
