/*
 * Owns one private anonymous mapping, handed on by moves and unmapped by the object that holds it
 * last; a null start means nothing is owned.
 */
#include "platform/populated_memory.h"

#include <sys/mman.h>

#include <utility>

namespace kr {

PopulatedMemory::PopulatedMemory(size_t bytes) {
  // mmap refuses a length of zero, so data() stays null.
  if (bytes == 0) return;
  void* start = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (start == MAP_FAILED) return;
  start_ = static_cast<char*>(start);
  size_ = bytes;
}

PopulatedMemory::~PopulatedMemory() {
  if (start_) ::munmap(start_, size_);
}

PopulatedMemory::PopulatedMemory(PopulatedMemory&& other) noexcept
    : start_(std::exchange(other.start_, nullptr)), size_(std::exchange(other.size_, 0)) {}

PopulatedMemory& PopulatedMemory::operator=(PopulatedMemory&& other) noexcept {
  // A self-move would otherwise unmap the block and keep its dangling address.
  if (this != &other) {
    if (start_) ::munmap(start_, size_);
    start_ = std::exchange(other.start_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

}  // namespace kr
