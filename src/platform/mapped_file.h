#pragma once
// The bytes of a file read in place from the system's cache instead of copied (a GEDCOM tree's
// snapshot in the user's cache, a settled database file). A mapping shows what another program
// writes into the file meanwhile: whoever reads one checks the file at the end of the reading.
//
// Another program may cut such a file short while it is mapped; reading the lost part would
// then end the program by SIGBUS. Instead, the first such read turns the whole mapping into
// zeros, which every record reader takes as an empty record, and the file counts as cut short,
// so that whoever depends on it can say so.
#include <cstddef>
#include <cstdint>
#include <span>

namespace kr {

// Every page mapped at once (one call instead of a fault at each: for files read whole), or
// each as it is first read (for a large file of which a run reads little, which would pay for
// mapping and unmapping all of it).
enum class MapPages { AtOnce, AsRead };

class MappedFile {
 public:
  MappedFile() = default;
  // Maps the first size bytes of the open file fd; IsMapped() is false when the system refuses
  // (an empty file, a file system that cannot map, too many files mapped at once).
  MappedFile(int fd, size_t size, MapPages pages = MapPages::AtOnce);
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  bool IsMapped() const { return start_ != nullptr; }
  std::span<const uint8_t> Bytes() const { return {start_, size_}; }
  // True once a read found the file shorter than when it was mapped.
  bool CutShort() const;

 private:
  void Release();

  const uint8_t* start_ = nullptr;
  size_t size_ = 0;
  int slot_ = -1;
};

// For a SIGBUS handler: true when address lies in a mapped file, which is then zeros from here
// on, so that the read that faulted can be repeated. Safe inside a signal handler.
bool RecoverMappedFileFault(const void* address);

}  // namespace kr
