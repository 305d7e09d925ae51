/*
 * Holds the three database files in memory and keeps two tables derived from them in step.
 * ReopenDatabase passes each file to Reopen, which compares the file on disk with the held
 * identity and calls Read when they differ or the last read was too young; the links or name
 * positions are then decoded anew from the new bytes. A failed read leaves whatever could be read,
 * perhaps no bytes, and UnreadableFile reports it afterwards.
 */
#include "paf/paf_database.h"

#include <sys/stat.h>

#include <algorithm>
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

// Everything held is reset first, so the early returns on failure leave the state of a missing
// file: no bytes, a blank identity and read_whole false.
void Read(HeldFile& held, const std::string& dos_name, const std::string& host_path) {
  held.host_path = host_path;
  held.identity = FileIdentity{};
  held.read_young = false;
  held.read_whole = false;
  held.mapped = MappedFile();
  held.copy.clear();
  DosFile file = OpenDosFile(dos_name, FileOp::OpenRead);
  if (!file) return;
  struct stat info {};
  if (::fstat(::fileno(file.get()), &info) != 0) return;
  // The identity is taken from the open file itself, so a file replaced between the look and
  // the open is read again at the next reopen instead of being trusted with the old identity.
  held.identity = IdentityOf(info);
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // A modification time ahead of the clock makes the difference negative and so counts as young
  // too.
  held.read_young = Nanoseconds(now) - held.identity.modified_ns < kSettled_ns;
  const auto size = static_cast<size_t>(std::max<off_t>(info.st_size, 0));
  held.mapped = MappedFile(::fileno(file.get()), size);
  if (held.mapped.IsMapped()) {
    held.read_whole = true;
    return;
  }
  held.copy.resize(size);
  size_t got = std::fread(held.copy.data(), 1, held.copy.size(), file.get());
  held.read_whole = got == held.copy.size() && !std::ferror(file.get());
  // Cut to what arrived, so that the zeros resize put there do not pass for records.
  held.copy.resize(got);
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
    const HeldFile& held = database.files[static_cast<size_t>(file)];
    if (!held.read_whole || held.mapped.CutShort()) return file;
  }
  return std::nullopt;
}

// The span points into the mapping or the copy, so it must not be used after a reopen that reads
// the file again.
std::span<const uint8_t> DatabaseFileBytes(const PafDatabase& database, DatabaseFile file) {
  const HeldFile& held = database.files[static_cast<size_t>(file)];
  return held.mapped.IsMapped() ? held.mapped.Bytes() : std::span<const uint8_t>(held.copy);
}

}  // namespace kr
