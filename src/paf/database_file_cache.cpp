#include "paf/database_file_cache.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "paf/database_readers.h"
#include "platform/dos_files.h"

namespace kr {
namespace {

// Three database files, twice over, covers going back and forth between two databases.
constexpr size_t kMaxHeldFiles = 6;
constexpr int64_t kRecheckInterval_ms = 1000;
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
  std::string directory;
  std::string file_name;
  std::string host_path;
  FileIdentity identity;
  // File times advance in coarse steps, so a file rewritten with the same size shortly after it
  // was loaded can keep its identity. A copy taken while the file was that young is therefore
  // never trusted: every check loads it again until the file has settled.
  bool loaded_young = false;
  std::vector<uint8_t> bytes;
  int64_t checked_ms = 0;
  uint64_t last_use = 0;
};

std::vector<HeldFile> g_held_files;
std::string g_last_directory;
uint64_t g_use_counter = 0;

// The coarse clock costs a few nanoseconds, which matters when every name of a 30,000-person
// scan passes through here; a millisecond or so of resolution is plenty for a one-second check.
int64_t NowMilliseconds() {
  timespec now{};
#ifdef CLOCK_MONOTONIC_COARSE
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
#else
  ::clock_gettime(CLOCK_MONOTONIC, &now);
#endif
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

FileIdentity IdentityOf(const struct stat& info) {
  return FileIdentity{.present = true,
                      .device = info.st_dev,
                      .inode = info.st_ino,
                      .size = info.st_size,
                      .modified_ns = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                                     info.st_mtim.tv_nsec};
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
  int64_t now_ns = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
  held.loaded_young = now_ns - held.identity.modified_ns < kSettled_ns;
  held.bytes.resize(static_cast<size_t>(std::max<off_t>(info.st_size, 0)));
  size_t got = std::fread(held.bytes.data(), 1, held.bytes.size(), file.get());
  held.bytes.resize(got);
}

void Check(HeldFile& held, int64_t now_ms) {
  held.checked_ms = now_ms;
  std::string dos_name = held.directory + held.file_name;
  std::string host_path = HostPath(dos_name);
  FileIdentity identity;
  struct stat info {};
  if (!host_path.empty() && ::stat(host_path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
    identity = IdentityOf(info);
  }
  if (host_path == held.host_path && identity == held.identity && !held.loaded_young) return;
  Load(held, dos_name, host_path);
}

HeldFile* FindHeld(std::string_view directory, std::string_view file_name) {
  for (HeldFile& held : g_held_files) {
    if (held.file_name == file_name && held.directory == directory) return &held;
  }
  return nullptr;
}

HeldFile& MakeRoom(std::string_view directory, std::string_view file_name) {
  if (g_held_files.size() < kMaxHeldFiles) {
    g_held_files.emplace_back();
  } else {
    auto oldest = std::min_element(
        g_held_files.begin(), g_held_files.end(),
        [](const HeldFile& a, const HeldFile& b) { return a.last_use < b.last_use; });
    std::rotate(oldest, oldest + 1, g_held_files.end());
    g_held_files.back() = HeldFile{};
  }
  HeldFile& held = g_held_files.back();
  held.directory = directory;
  held.file_name = file_name;
  held.identity.present = false;
  return held;
}

}  // namespace

std::span<const uint8_t> DatabaseFileBytes(std::string_view directory, std::string_view file_name) {
  bool other_directory = directory != g_last_directory;
  if (other_directory) g_last_directory = directory;
  HeldFile* held = FindHeld(directory, file_name);
  int64_t now_ms = NowMilliseconds();
  if (!held) {
    held = &MakeRoom(directory, file_name);
    Check(*held, now_ms);
  } else if (other_directory || now_ms - held->checked_ms >= kRecheckInterval_ms) {
    Check(*held, now_ms);
  }
  held->last_use = ++g_use_counter;
  return held->bytes;
}

void RecheckDatabaseFiles(std::string_view directory) {
  if (directory != g_last_directory) g_last_directory = directory;
  int64_t now_ms = NowMilliseconds();
  for (HeldFile& held : g_held_files) {
    if (held.directory == directory) Check(held, now_ms);
  }
}

void ForgetCachedDatabaseFiles() {
  g_held_files.clear();
  g_last_directory.clear();
}

}  // namespace kr
