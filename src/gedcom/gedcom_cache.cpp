#include "gedcom/gedcom_cache.h"

#include <fmt/core.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "gedcom/import_directory.h"
#include "gedcom/replace_file.h"
#include "platform/program_exit.h"

namespace kr {
namespace {

namespace fs = std::filesystem;

// What a cached database was made from, kept beside it: when the size and modification time
// are those of the file it is taken at once; when they differ but the contents are the same (a
// copy, a touch) it is kept too.
struct SourceStamp {
  std::string path;
  uintmax_t size = 0;
  int64_t modified_ns = 0;
  uint64_t content_hash = 0;
  bool operator==(const SourceStamp&) const = default;
};

// FNV-1a: a stable hash, the same on every machine and every build.
uint64_t Fnv1a(std::string_view bytes, uint64_t hash = 14695981039346656037ULL) {
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::string CacheRoot() {
  const char* cache_home = std::getenv("XDG_CACHE_HOME");
  // A relative XDG directory is to be ignored, as the XDG base directory rules say.
  if (cache_home && cache_home[0] == '/') return std::string(cache_home) + "/kinrel";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/kinrel";
  return {};
}

// The file's own name, in letters a shell needs no quotes for, and the hash of its full path,
// so that two files of one name in different directories get directories of their own.
std::string CacheName(const std::string& full_path) {
  std::string name;
  for (unsigned char c : fs::path(full_path).stem().string()) {
    if (name.size() == 40) break;
    name += std::isalnum(c) || c == '-' || c == '_' ? static_cast<char>(c) : '_';
  }
  return fmt::format("{}-{:016x}", name, Fnv1a(full_path));
}

bool ReadStamp(const std::string& path, SourceStamp& stamp) {
  std::ifstream in(path);
  std::string size, modified, hash;
  if (!std::getline(in, stamp.path) || !std::getline(in, size) || !std::getline(in, modified) ||
      !std::getline(in, hash)) {
    return false;
  }
  try {
    stamp.size = std::stoull(size);
    stamp.modified_ns = std::stoll(modified);
    stamp.content_hash = std::stoull(hash, nullptr, 16);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

std::string StampText(const SourceStamp& stamp) {
  return fmt::format("{}\n{}\n{}\n{:016x}\n", stamp.path, stamp.size, stamp.modified_ns,
                     stamp.content_hash);
}

bool HoldsDatabase(const fs::path& directory) {
  std::error_code error;
  for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}) {
    if (!fs::is_regular_file(directory / name, error)) return false;
  }
  return true;
}

// Held while one program looks whether the cached database is fresh and imports it if not, so
// that several reports of one GEDCOM file started together import it once and each open the
// whole result instead of renaming over each other. flock is dropped when a holder dies.
class CacheEntryLock {
 public:
  explicit CacheEntryLock(const std::string& lock_path)
      : fd_(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)) {
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR && !InterruptRequested()) {
    }
  }
  ~CacheEntryLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  CacheEntryLock(const CacheEntryLock&) = delete;
  CacheEntryLock& operator=(const CacheEntryLock&) = delete;

 private:
  int fd_;
};

std::optional<std::string> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return bytes.str();
}

}  // namespace

bool IsGedcomFileName(std::string_view name) {
  if (name.size() < 4) return false;
  std::string tail(name.substr(name.size() - 4));
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".ged";
}

CachedGedcom OpenCachedGedcom(const std::string& gedcom_path) {
  CachedGedcom opened;
  std::error_code error;
  const fs::path full = fs::canonical(gedcom_path, error);
  struct stat status {};
  if (error || ::stat(full.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    opened.problem = "the GEDCOM file cannot be found";
    return opened;
  }
  const std::string root = CacheRoot();
  if (root.empty()) {
    opened.problem = "there is no cache directory (neither XDG_CACHE_HOME nor HOME is set)";
    return opened;
  }
  fs::create_directories(root, error);
  if (error) {
    opened.problem = "the cache directory " + root + " cannot be made: " + error.message();
    return opened;
  }
  // The imports of a user's trees are theirs alone.
  ::chmod(root.c_str(), 0700);
  const fs::path directory = fs::path(root) / CacheName(full.string());
  const std::string stamp_path = directory.string() + ".source";
  const CacheEntryLock lock(directory.string() + ".lock");

  SourceStamp now;
  now.path = full.string();
  now.size = static_cast<uintmax_t>(status.st_size);
  now.modified_ns = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  SourceStamp before;
  const bool stamped = ReadStamp(stamp_path, before) && HoldsDatabase(directory);
  if (stamped && before == SourceStamp{now.path, now.size, now.modified_ns, before.content_hash}) {
    opened.directory = directory.string();
    return opened;
  }
  const std::optional<std::string> bytes = ReadWhole(full.string());
  if (!bytes) {
    opened.problem = "the GEDCOM file cannot be read";
    return opened;
  }
  now.content_hash = Fnv1a(*bytes);
  if (!stamped || before.path != now.path || before.content_hash != now.content_hash) {
    // The bytes that were hashed, not the file read once more: one changed in between would be
    // kept under the other content's stamp for good.
    const DirectoryImport import =
        ImportGedcomBytesIntoDirectory(*bytes, full.string(), directory.string(), true);
    if (import.result != DirectoryImport::Result::Imported) {
      opened.problem = import.message.empty() ? "the import was interrupted" : import.message;
      return opened;
    }
    opened.summary = import.summary;
  }
  // A stamp that cannot be written only costs an import the next time.
  ReplaceFileWith(stamp_path, StampText(now));
  opened.directory = directory.string();
  return opened;
}

}  // namespace kr
