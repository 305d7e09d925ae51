#include "tree/tree_snapshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <type_traits>

#include "platform/host_files.h"
#include "platform/mapped_file.h"

namespace kr {
namespace {

// The version goes up with every change of the header or of a record's layout; the record
// sizes are checked as well, so that a build with another layout never reads these tables.
constexpr std::array<char, 8> kMagic = {'K', 'R', 'T', 'R', 'E', 'E', '\r', '\n'};
constexpr uint32_t kVersion = 3;
constexpr uint32_t kByteOrder = 0x01020304;

constexpr uint32_t kRinsFromXrefs = 1;

enum Section { People, Families, PartnerLinks, ChildLinks, ChildrenLinks, XrefSlots, Arena, Path,
               kSections };

struct SectionPlace {
  uint64_t offset = 0;
  uint64_t count = 0;  // of records, bytes for the arena and the path
};

struct SnapshotHeader {
  std::array<char, 8> magic{};
  uint32_t version = 0;
  uint32_t byte_order = 0;
  uint32_t header_size = 0;
  std::array<uint32_t, kSections> record_sizes{};
  uint32_t flags = 0;  // kRinsFromXrefs
  uint64_t file_size = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modified_ns = 0;
  int64_t changed_ns = 0;
  uint64_t xref_key[2] = {0, 0};
  std::array<SectionPlace, kSections> sections{};
  uint64_t header_hash = 0;  // of the header with this field 0
};
// No padding: the header's hash covers every byte of it.
static_assert(std::has_unique_object_representations_v<SnapshotHeader>);
static_assert(std::is_trivially_copyable_v<TreePerson> && std::is_trivially_copyable_v<TreeFamily> &&
              std::is_trivially_copyable_v<ChildLink>);

constexpr std::array<uint32_t, kSections> kRecordSizes = {
    sizeof(TreePerson), sizeof(TreeFamily), sizeof(int32_t), sizeof(ChildLink),
    sizeof(int32_t),    sizeof(int32_t),    1,               1};
constexpr std::array<uint32_t, kSections> kAlignments = {
    alignof(TreePerson), alignof(TreeFamily), alignof(int32_t), alignof(ChildLink),
    alignof(int32_t),    alignof(int32_t),    1,                1};

uint64_t HeaderHash(SnapshotHeader header) {
  header.header_hash = 0;
  const std::string_view bytes(reinterpret_cast<const char*>(&header), sizeof header);
  return StableHash(bytes);
}

template <typename T>
std::string_view BytesOf(std::span<const T> table) {
  return {reinterpret_cast<const char*>(table.data()), table.size_bytes()};
}

std::array<std::string_view, kSections> SectionBytes(const GedcomTree& tree,
                                                     const std::string& path) {
  const TreeTables& t = tree.Tables();
  return {BytesOf(t.people),      BytesOf(t.families),       BytesOf(t.partner_links),
          BytesOf(t.child_links), BytesOf(t.children_links), BytesOf(t.xref_slots),
          t.arena,                path};
}

uint64_t Aligned(uint64_t offset) { return (offset + 7) & ~uint64_t{7}; }

struct MappedSnapshot {
  MappedFile file;
};

// The sections lie inside the file, after the header, each on its alignment, and none is so
// long that its byte count overflows.
bool SectionsFit(const SnapshotHeader& header, uint64_t file_size) {
  for (int s = 0; s < kSections; ++s) {
    const SectionPlace& place = header.sections[s];
    if (place.offset < sizeof(SnapshotHeader) || place.offset % kAlignments[s] != 0 ||
        place.offset > file_size) {
      return false;
    }
    if (place.count > (file_size - place.offset) / kRecordSizes[s]) return false;
  }
  const uint64_t most = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  return header.sections[People].count < most && header.sections[Families].count < most;
}

template <typename T>
std::span<const T> TableAt(const uint8_t* base, const SectionPlace& place) {
  return {reinterpret_cast<const T*>(base + place.offset), static_cast<size_t>(place.count)};
}

}  // namespace

std::string WriteTreeSnapshot(int directory_fd, const std::string& name, const GedcomTree& tree,
                              const GedcomStamp& stamp) {
  SnapshotHeader header;
  header.magic = kMagic;
  header.version = kVersion;
  header.byte_order = kByteOrder;
  header.header_size = sizeof(SnapshotHeader);
  header.record_sizes = kRecordSizes;
  header.flags = tree.Tables().rins_from_xrefs ? kRinsFromXrefs : 0;
  header.xref_key[0] = tree.Tables().xref_key.first;
  header.xref_key[1] = tree.Tables().xref_key.second;
  header.device = stamp.device;
  header.inode = stamp.inode;
  header.size = stamp.size;
  header.modified_ns = stamp.modified_ns;
  header.changed_ns = stamp.changed_ns;
  const std::array<std::string_view, kSections> sections = SectionBytes(tree, stamp.path);
  uint64_t offset = sizeof(SnapshotHeader);
  for (int s = 0; s < kSections; ++s) {
    offset = Aligned(offset);
    header.sections[s] = {offset, sections[s].size() / kRecordSizes[s]};
    offset += sections[s].size();
  }
  header.file_size = offset;
  header.header_hash = HeaderHash(header);

  StagedFile staged(directory_fd, name);
  if (!staged.IsOpen()) return std::string("the snapshot cannot be made: ") + std::strerror(errno);
  // The names of a family are the user's alone, whatever the umask.
  ::fchmod(staged.fd(), 0600);
  bool written = staged.Write({reinterpret_cast<const char*>(&header), sizeof header});
  uint64_t at = sizeof(SnapshotHeader);
  static constexpr char kPadding[8] = {};
  for (int s = 0; s < kSections && written; ++s) {
    written = staged.Write({kPadding, header.sections[s].offset - at}) &&
              staged.Write(sections[s]);
    at = header.sections[s].offset + sections[s].size();
  }
  if (!written) {
    const std::string why = std::strerror(errno);
    staged.Discard();
    return "the snapshot cannot be written: " + why;
  }
  return staged.Commit();
}

std::optional<GedcomTree> ReadTreeSnapshot(int directory_fd, const std::string& name,
                                           const GedcomStamp& stamp) {
  const int fd = ::openat(directory_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  const bool own = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                   status.st_uid == ::geteuid() &&
                   static_cast<uint64_t>(status.st_size) >= sizeof(SnapshotHeader);
  auto mapped = std::make_shared<MappedSnapshot>();
  // A report of a thousand people reads a few pages of the tables of a million.
  if (own) mapped->file = MappedFile(fd, static_cast<size_t>(status.st_size), MapPages::AsRead);
  ::close(fd);
  if (!mapped->file.IsMapped()) return std::nullopt;
  const std::span<const uint8_t> bytes = mapped->file.Bytes();

  SnapshotHeader header;
  std::memcpy(&header, bytes.data(), sizeof header);
  const bool usable =
      header.magic == kMagic && header.version == kVersion && header.byte_order == kByteOrder &&
      header.header_size == sizeof(SnapshotHeader) && header.record_sizes == kRecordSizes &&
      header.header_hash == HeaderHash(header) && header.file_size == bytes.size() &&
      SectionsFit(header, bytes.size()) && header.device == stamp.device &&
      header.inode == stamp.inode && header.size == stamp.size &&
      header.modified_ns == stamp.modified_ns && header.changed_ns == stamp.changed_ns;
  if (!usable) return std::nullopt;
  const uint8_t* base = bytes.data();
  const SectionPlace& path = header.sections[Path];
  if (std::string_view(reinterpret_cast<const char*>(base + path.offset), path.count) !=
      stamp.path) {
    return std::nullopt;
  }
  const std::span<const int32_t> slots = TableAt<int32_t>(base, header.sections[XrefSlots]);
  // FindPerson masks hashes with the table's length.
  if (!slots.empty() && (slots.size() & (slots.size() - 1)) != 0) return std::nullopt;
  const SectionPlace& arena = header.sections[Arena];
  TreeTables tables{TableAt<TreePerson>(base, header.sections[People]),
                    TableAt<TreeFamily>(base, header.sections[Families]),
                    TableAt<int32_t>(base, header.sections[PartnerLinks]),
                    TableAt<ChildLink>(base, header.sections[ChildLinks]),
                    TableAt<int32_t>(base, header.sections[ChildrenLinks]),
                    slots,
                    HashKey{header.xref_key[0], header.xref_key[1]},
                    std::string_view(reinterpret_cast<const char*>(base + arena.offset),
                                     arena.count),
                    (header.flags & kRinsFromXrefs) != 0};
  return GedcomTree(tables, std::move(mapped));
}

}  // namespace kr
