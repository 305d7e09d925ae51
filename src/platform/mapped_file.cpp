#include "platform/mapped_file.h"

#include <sys/mman.h>

#include <array>
#include <atomic>
#include <csignal>
#include <utility>

namespace kr {
namespace {

// What the signal handler may look at: plain words, changed atomically. A report maps three
// files; the rest is room for a reopened database whose old mapping is still held.
struct MappedRegion {
  std::atomic<uintptr_t> start{0};
  std::atomic<size_t> size{0};
  std::atomic<bool> cut_short{false};
};

std::array<MappedRegion, 16> g_regions;
struct sigaction g_previous_bus_action {};
std::atomic<bool> g_handler_installed{false};

void OnBusError(int signal_number, siginfo_t* info, void*) {
  if (RecoverMappedFileFault(info->si_addr)) return;
  // Not a mapped file: whatever handled the signal before handles it now, as the faulting
  // instruction runs again.
  sigaction(signal_number, &g_previous_bus_action, nullptr);
}

void InstallHandlerOnce() {
  if (g_handler_installed.exchange(true)) return;
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, &g_previous_bus_action);
}

// The program maps from one thread only; the handler may read a slot at any moment, so its
// start is set last and cleared first.
int TakeSlot(const uint8_t* start, size_t size) {
  for (size_t slot = 0; slot < g_regions.size(); ++slot) {
    MappedRegion& region = g_regions[slot];
    if (region.start.load() != 0) continue;
    region.size.store(size);
    region.cut_short.store(false);
    region.start.store(reinterpret_cast<uintptr_t>(start));
    return static_cast<int>(slot);
  }
  return -1;
}

}  // namespace

MappedFile::MappedFile(int fd, size_t size, MapPages pages) {
  if (size == 0) return;
  InstallHandlerOnce();
  const int populate = pages == MapPages::AtOnce ? MAP_POPULATE : 0;
  void* start = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | populate, fd, 0);
  if (start == MAP_FAILED) return;
  const int slot = TakeSlot(static_cast<const uint8_t*>(start), size);
  if (slot < 0) {
    ::munmap(start, size);
    return;
  }
  start_ = static_cast<const uint8_t*>(start);
  size_ = size;
  slot_ = slot;
}

MappedFile::~MappedFile() { Release(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : start_(std::exchange(other.start_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      slot_(std::exchange(other.slot_, -1)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Release();
    start_ = std::exchange(other.start_, nullptr);
    size_ = std::exchange(other.size_, 0);
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

bool MappedFile::CutShort() const {
  return slot_ >= 0 && g_regions[static_cast<size_t>(slot_)].cut_short.load();
}

void MappedFile::Release() {
  if (!start_) return;
  // Forgotten by the handler before it is unmapped: the pages may be given to another mapping.
  g_regions[static_cast<size_t>(slot_)].start.store(0);
  ::munmap(const_cast<uint8_t*>(start_), size_);
  start_ = nullptr;
  size_ = 0;
  slot_ = -1;
}

bool RecoverMappedFileFault(const void* address) {
  const auto at = reinterpret_cast<uintptr_t>(address);
  for (MappedRegion& region : g_regions) {
    const uintptr_t start = region.start.load();
    const size_t size = region.size.load();
    if (start == 0 || at < start || at - start >= size) continue;
    // Zeros in place of the whole file: a record half from the file and half zeros would read
    // as somebody who is not in the database.
    void* zeros = ::mmap(reinterpret_cast<void*>(start), size, PROT_READ,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED) return false;
    region.cut_short.store(true);
    return true;
  }
  return false;
}

}  // namespace kr
