#include "tree/open_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "tree/snapshot_directory.h"
#include "tree/tree_reader.h"
#include "tree/tree_snapshot.h"

namespace kr {
namespace {

// File times advance in coarse steps: a file rewritten at its old size within the step it was
// last written in keeps its modification time. A file modified more recently than this is
// therefore not known by its stamp, and gets no snapshot until it has settled; any later write
// moves its time on. (The change time is part of the stamp, but a file copied with its times
// kept has a new one, and it need not settle.)
constexpr int64_t kSettledNs = 2'000'000'000;

int64_t Nanoseconds(const timespec& time) {
  return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

GedcomStamp StampOf(const struct stat& status, std::string path) {
  return {std::move(path),
          static_cast<uint64_t>(status.st_dev),
          static_cast<uint64_t>(status.st_ino),
          static_cast<int64_t>(status.st_size),
          Nanoseconds(status.st_mtim),
          Nanoseconds(status.st_ctim)};
}

bool Settled(const GedcomStamp& stamp) {
  const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  return stamp.modified_ns <= now - kSettledNs;
}

// Everything the descriptor gives up to its end; false after a read error.
bool ReadToEnd(int fd, size_t size_hint, std::string& bytes) {
  bytes.resize(size_hint + 1);
  size_t got = 0;
  while (true) {
    if (got == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return true;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

OpenedTree OpenGedcomTree(const std::string& gedcom_path) {
  OpenedTree opened;
  // Not blocking, so that a FIFO at the name is refused below instead of waiting for a writer.
  const FileDescriptor file(::open(gedcom_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat before {};
  if (file.get() < 0 || ::fstat(file.get(), &before) != 0) {
    opened.problem = std::string("the GEDCOM file cannot be opened: ") + std::strerror(errno);
    return opened;
  }
  if (!S_ISREG(before.st_mode)) {
    opened.problem = "the GEDCOM file is not a plain file";
    return opened;
  }
  std::error_code error;
  const std::string full_path = std::filesystem::canonical(gedcom_path, error).string();
  const GedcomStamp stamp = StampOf(before, error ? gedcom_path : full_path);

  const SnapshotDirectory snapshots;
  const std::string name = SnapshotName(stamp.path);
  if (snapshots.IsOpen()) {
    if (std::optional<GedcomTree> tree = ReadTreeSnapshot(snapshots.fd(), name, stamp)) {
      opened.tree = std::move(tree);
      opened.from_snapshot = true;
      return opened;
    }
  }
  opened.cache_problem = snapshots.Problem();

  std::string bytes;
  if (!ReadToEnd(file.get(), static_cast<size_t>(before.st_size), bytes)) {
    opened.problem = std::string("the GEDCOM file cannot be read: ") + std::strerror(errno);
    return opened;
  }
  struct stat after {};
  // The snapshot is of the bytes just read, so it may carry the stamp only if the file had it
  // all the while they were read.
  const bool unchanged = ::fstat(file.get(), &after) == 0 &&
                         StampOf(after, stamp.path) == stamp &&
                         bytes.size() == static_cast<size_t>(stamp.size);
  TreeReading reading = ReadGedcomTree(std::move(bytes));
  if (!reading.problem.empty()) {
    opened.problem = reading.problem;
    return opened;
  }
  if (snapshots.IsOpen() && unchanged && Settled(stamp)) {
    opened.cache_problem = WriteTreeSnapshot(snapshots.fd(), name, reading.tree, stamp);
  }
  opened.tree = std::move(reading.tree);
  return opened;
}

}  // namespace kr
