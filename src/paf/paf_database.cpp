#include "paf/paf_database.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "paf/database_readers.h"
#include "paf/record_layout.h"
#include "platform/dos_files.h"

namespace kr {
namespace {

constexpr int64_t kSettled_ns = 2'000'000'000;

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

// size bytes from the start of the file into bytes; false when the file ends or fails before.
bool ReadFrom(int fd, size_t size, std::vector<uint8_t, UnsetAllocator<uint8_t>>& bytes) {
  bytes.resize(size);
  size_t got = 0;
  while (got < size) {
    const ssize_t now = ::pread(fd, bytes.data() + got, size - got, static_cast<off_t>(got));
    if (now < 0 && errno == EINTR) continue;
    if (now <= 0) break;
    got += static_cast<size_t>(now);
  }
  bytes.resize(got);
  return got == size;
}

bool Young(const FileIdentity& identity) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now) - identity.modified_ns < kSettled_ns;
}

void Read(HeldFile& held, const std::string& dos_name, const std::string& host_path) {
  held.host_path = host_path;
  held.identity = FileIdentity{};
  held.read_young = false;
  held.read_whole = false;
  held.mapping = MappedFile();
  held.copy.clear();
  DosFile file = OpenDosFile(dos_name, FileOp::OpenRead);
  if (!file) return;
  const int fd = ::fileno(file.get());
  // The identity is taken from the open file itself, so a file replaced between the look and
  // the open is read again at the next reopen instead of being trusted with the old identity.
  // A file another program writes while it is read shows a new identity afterwards; what was
  // read then mixes two states and is read again.
  constexpr int kReadAttempts = 3;
  for (int attempt = 0; attempt < kReadAttempts && !held.read_whole; ++attempt) {
    struct stat before {};
    if (::fstat(fd, &before) != 0) return;
    held.identity = IdentityOf(before);
    held.read_young = Young(held.identity);
    const auto size = static_cast<size_t>(std::max<off_t>(before.st_size, 0));
    held.mapping = held.read_young ? MappedFile() : MappedFile(fd, size);
    const bool whole = held.mapping.IsMapped() ? !held.mapping.CutShort()
                                               : ReadFrom(fd, size, held.copy);
    struct stat after {};
    if (::fstat(fd, &after) != 0) return;
    held.read_whole = whole && IdentityOf(after) == held.identity;
  }
}

// True when the file was read again.
bool Reopen(HeldFile& held, const std::string& directory, DatabaseFile file) {
  std::string dos_name = directory + std::string(FileNameOf(file));
  std::string host_path = HostPath(dos_name);
  FileIdentity identity;
  struct stat info {};
  if (!host_path.empty() && ::stat(host_path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
    identity = IdentityOf(info);
  }
  // A file that stays missing matches its blank identity and is not tried again, while one that
  // stat finds but Read could not open differs from it and is tried at each reopen.
  if (host_path == held.host_path && identity == held.identity && !held.read_young) return false;
  Read(held, dos_name, host_path);
  return true;
}

// Name n is record n + 1 of NAME2.DAT, at byte n x 21; record 0 holds no name.
std::vector<PafDatabase::NameText> FindAllNameTexts(std::span<const uint8_t> names) {
  const size_t records = names.size() / kNameRecordSize;
  std::vector<PafDatabase::NameText> texts;
  texts.reserve(records > 0 ? records - 1 : 0);
  for (size_t number = 1; number < records; ++number) {
    const std::string_view text = StoredNameText(names, static_cast<int32_t>(number));
    // An empty text still takes an element, so that name n stays at n - 1; its data may point
    // outside names, so no offset is computed.
    if (text.empty()) {
      texts.push_back({});
      continue;
    }
    const auto offset = reinterpret_cast<const uint8_t*>(text.data()) - names.data();
    texts.push_back({static_cast<uint32_t>(offset), static_cast<uint8_t>(text.size())});
  }
  return texts;
}

// Record n of INDIV2.DAT, RIN n, starts at byte n x 92; record 0 is the header.
std::vector<IndividualLinks> DecodeAllLinks(std::span<const uint8_t> individuals) {
  const size_t records = individuals.size() / kIndividualRecordSize;
  std::vector<IndividualLinks> links;
  // The test keeps records - 1 from wrapping round to a huge size when the file is empty.
  links.reserve(records > 0 ? records - 1 : 0);
  for (size_t rin = 1; rin < records; ++rin) {
    links.push_back(DecodeIndividualLinks(
        individuals.subspan(rin * kIndividualRecordSize).first<kIndividualRecordSize>()));
  }
  return links;
}

constexpr std::array<DatabaseFile, 3> kDatabaseFiles = {
    DatabaseFile::Individuals, DatabaseFile::Marriages, DatabaseFile::Names};

}  // namespace

std::string_view FileNameOf(DatabaseFile file) {
  return kPafFileNames[static_cast<size_t>(file)];
}

PafDatabase OpenDatabase(std::string_view directory) {
  PafDatabase database;
  database.directory = std::string(directory);
  ReopenDatabase(database);
  return database;
}

// A table is rebuilt only after its file was read again; when that file has vanished, the bytes
// are empty and so is the table. Marriages have no table.
void ReopenDatabase(PafDatabase& database) {
  for (DatabaseFile file : kDatabaseFiles) {
    if (!Reopen(database.files[static_cast<size_t>(file)], database.directory, file)) continue;
    if (file == DatabaseFile::Individuals) {
      database.links = DecodeAllLinks(DatabaseFileBytes(database, file));
    } else if (file == DatabaseFile::Names) {
      database.name_texts = FindAllNameTexts(DatabaseFileBytes(database, file));
    }
  }
}

std::optional<DatabaseFile> UnreadableFile(const PafDatabase& database) {
  for (DatabaseFile file : kDatabaseFiles) {
    if (!database.files[static_cast<size_t>(file)].read_whole) return file;
  }
  return std::nullopt;
}

std::optional<DatabaseFile> ChangedFile(const PafDatabase& database) {
  for (DatabaseFile file : kDatabaseFiles) {
    const HeldFile& held = database.files[static_cast<size_t>(file)];
    struct stat info {};
    if (held.host_path.empty() || held.mapping.CutShort() ||
        ::stat(held.host_path.c_str(), &info) != 0 || IdentityOf(info) != held.identity) {
      return file;
    }
  }
  return std::nullopt;
}

std::span<const uint8_t> DatabaseFileBytes(const PafDatabase& database, DatabaseFile file) {
  return database.files[static_cast<size_t>(file)].Bytes();
}

}  // namespace kr
