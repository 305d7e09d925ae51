#include "paf/database_file_cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "paf/database_readers.h"
#include "platform/dos_files.h"

namespace kr {
namespace {

// The files of the database in use and of the one before, so that going back and forth
// between two databases costs a look at each file, not a reload.
constexpr size_t kHeldDirectories = 2;
constexpr int64_t kSettled_ns = 2'000'000'000;

struct FileIdentity {
  bool present = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modified_ns = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct HeldFile {
  std::string host_path;
  FileIdentity identity;
  std::vector<uint8_t> bytes;
  bool must_check = true;
  std::time_t checked_second = 0;
  // File times advance in coarse steps, so a file rewritten with the same size shortly after it
  // was loaded can keep its identity. A copy taken while the file was that young is therefore
  // never trusted: every check loads it again until the file has settled.
  bool loaded_young = false;
};

struct HeldDirectory {
  std::string directory;
  std::array<HeldFile, 3> files;
  uint64_t last_use = 0;
};

std::vector<HeldDirectory> g_held;
HeldDirectory* g_current = nullptr;
uint64_t g_use_counter = 0;

int64_t Nanoseconds(const timespec& time) {
  return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FileIdentity IdentityOf(const struct stat& info) {
  return FileIdentity{.present = true,
                      .device = info.st_dev,
                      .inode = info.st_ino,
                      .size = info.st_size,
                      .modified_ns = Nanoseconds(info.st_mtim)};
}

void Load(HeldFile& held, const std::string& dos_name, const std::string& host_path) {
  held.host_path = host_path;
  held.identity = FileIdentity{};
  held.loaded_young = false;
  held.bytes.clear();
  DosFile file = OpenDosFile(dos_name, FileOp::OpenRead);
  if (!file) return;
  struct stat info {};
  if (::fstat(::fileno(file.get()), &info) != 0) return;
  // The identity is taken from the open file itself, so a file replaced between the look and
  // the open is reloaded at the next check instead of being trusted with the old identity.
  held.identity = IdentityOf(info);
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  held.loaded_young = Nanoseconds(now) - held.identity.modified_ns < kSettled_ns;
  held.bytes.resize(static_cast<size_t>(std::max<off_t>(info.st_size, 0)));
  size_t got = std::fread(held.bytes.data(), 1, held.bytes.size(), file.get());
  held.bytes.resize(got);
}

void Check(HeldFile& held, const std::string& directory, DatabaseFile file, std::time_t now) {
  held.must_check = false;
  held.checked_second = now;
  std::string dos_name = directory + std::string(FileNameOf(file));
  std::string host_path = HostPath(dos_name);
  FileIdentity identity;
  struct stat info {};
  if (!host_path.empty() && ::stat(host_path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
    identity = IdentityOf(info);
  }
  if (host_path == held.host_path && identity == held.identity && !held.loaded_young) return;
  Load(held, dos_name, host_path);
}

// The directory text is compared on every read of a record or a name; eight bytes at a time
// inline, it costs less than the library call that short texts otherwise take.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  size_t at = 0;
  for (; at + 8 <= a.size(); at += 8) {
    uint64_t x, y;
    std::memcpy(&x, a.data() + at, 8);
    std::memcpy(&y, b.data() + at, 8);
    if (x != y) return false;
  }
  for (; at < a.size(); ++at) {
    if (a[at] != b[at]) return false;
  }
  return true;
}

// Every file of a directory taken up again is looked at before it is read.
HeldDirectory& TakeUp(std::string_view directory) {
  auto found = std::find_if(g_held.begin(), g_held.end(),
                            [&](const HeldDirectory& held) { return held.directory == directory; });
  if (found == g_held.end()) {
    if (g_held.size() < kHeldDirectories) {
      found = g_held.emplace(g_held.end());
    } else {
      found = std::min_element(g_held.begin(), g_held.end(), [](const auto& a, const auto& b) {
        return a.last_use < b.last_use;
      });
      *found = HeldDirectory{};
    }
    found->directory = directory;
  }
  for (HeldFile& held : found->files) held.must_check = true;
  return *found;
}

}  // namespace

std::string_view FileNameOf(DatabaseFile file) {
  switch (file) {
    case DatabaseFile::Individuals:
      return "INDIV2.DAT";
    case DatabaseFile::Marriages:
      return "MARR2.DAT";
    case DatabaseFile::Names:
      break;
  }
  return "NAME2.DAT";
}

// Every read of a record or a name passes here, so the common case costs one comparison of the
// directory text and one look at the wall clock's second.
std::span<const uint8_t> DatabaseFileBytes(std::string_view directory, DatabaseFile file) {
  if (g_current == nullptr || !SameText(g_current->directory, directory)) {
    g_current = &TakeUp(directory);
  }
  g_current->last_use = ++g_use_counter;
  HeldFile& held = g_current->files[static_cast<size_t>(file)];
  std::time_t now = std::time(nullptr);
  if (held.must_check || now != held.checked_second) Check(held, g_current->directory, file, now);
  return held.bytes;
}

void RecheckDatabaseFiles(std::string_view directory) {
  if (g_current == nullptr || g_current->directory != directory) {
    g_current = &TakeUp(directory);
  } else {
    for (HeldFile& held : g_current->files) held.must_check = true;
  }
}

void ForgetCachedDatabaseFiles() {
  g_current = nullptr;
  g_held.clear();
}

}  // namespace kr
