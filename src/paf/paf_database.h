#pragma once
// An open PAF 2.1 database: its directory and the whole of INDIV2.DAT, MARR2.DAT and NAME2.DAT,
// held once, so that a scan of every individual does not open INDIV2.DAT once per RIN and every
// name shown does not open NAME2.DAT. Reading from the handle never looks at the disk; whoever
// holds it reopens it where a changed database must show (the shell at each choice of database,
// each report and each search at their start).
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "paf/records.h"
#include "platform/mapped_file.h"

namespace kr {

// In the order of kPafFileNames.
enum class DatabaseFile { Individuals, Marriages, Names };

// "INDIV2.DAT", "MARR2.DAT", "NAME2.DAT".
std::string_view FileNameOf(DatabaseFile file);

// What a file was when it was read: a file whose identity is unchanged need not be read again.
struct FileIdentity {
  bool present = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modified_ns = 0;
  bool operator==(const FileIdentity&) const = default;
};

// How a file is held. A settled file (last changed over two seconds before it was opened) is
// mapped: another program that changes it in place while a report reads it gives it a new
// modification time, which ChangedFile sees at the report's end, and one that cuts it short turns
// the mapping into zeros (see MappedFile) and changes its size. A young file could be rewritten
// within one step of the file times and keep its identity, so it is copied, as is a file that
// cannot be mapped: a copy read between two equal looks at the file is one state of it.
// Mapping the three files of the generated 32,767-person database instead of copying them took
// its founder report from 1,229 page faults to 425 and from 16.4 to 15.6 ms (the well-connected
// man's from 22.4 to 21.4 ms; standard output, fastest of 151 interleaved runs each, on a machine
// too noisy for medians).
// Room for bytes that a read fills at once: not set to zero first, which for the three files
// of a 32,767-person database was 3.3 M instructions of a report's 116 M.
template <typename T>
struct UnsetAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  template <typename U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

struct HeldFile {
  std::string host_path;
  FileIdentity identity;
  MappedFile mapping;
  std::vector<uint8_t, UnsetAllocator<uint8_t>> copy;
  // File times advance in coarse steps, so a file rewritten with the same size shortly after it
  // was read can keep its identity. A file that young is therefore copied, and the copy never
  // trusted: every reopen reads it again until the file has settled.
  bool read_young = false;
  // The last read took the whole file as it was at one moment; false when it was missing, not a
  // plain file, or could not be read to its end (removed, cut short, failing or changing again
  // and again in mid-read).
  bool read_whole = false;
  std::span<const uint8_t> Bytes() const {
    return mapping.IsMapped() ? mapping.Bytes() : std::span<const uint8_t>(copy);
  }
};

struct PafDatabase {
  // A DOS directory text ending with "\" to which the file names are appended.
  std::string directory;
  std::array<HeldFile, 3> files;
  // The links of every individual record INDIV2.DAT holds (element 0 for RIN 1), decoded once
  // per read of the file: a report follows each person's links several times, and this small
  // table stays in the cache where the records would not.
  std::vector<IndividualLinks> links;
  // Where the text of every name NAME2.DAT holds lies in its bytes (element 0 for name 1),
  // trailing blanks left out: each person listed shows up to ten names.
  struct NameText {
    uint32_t offset = 0;
    uint8_t length = 0;
  };
  std::vector<NameText> name_texts;
};

// A file that is missing or cannot be opened is held as no bytes, so that its records read as
// empty; opening never fails.
PafDatabase OpenDatabase(std::string_view directory);
// Looks at each file again (its device, inode, size and modification time) and reads again
// what changed.
void ReopenDatabase(PafDatabase& database);
// The first file that the last open or reopen could not read whole, if any: a report made from
// what is held then would list people without names or relations, as if that were the database.
std::optional<DatabaseFile> UnreadableFile(const PafDatabase& database);
// The first file whose name no longer leads to the file as it was read (its device, inode, size
// or modification time differ, it was cut short while mapped, or it is gone), if any: a report
// that read it meanwhile reported a database that is no longer there.
std::optional<DatabaseFile> ChangedFile(const PafDatabase& database);
// The bytes of one file as last opened; empty when it was missing.
std::span<const uint8_t> DatabaseFileBytes(const PafDatabase& database, DatabaseFile file);

}  // namespace kr
