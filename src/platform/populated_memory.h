#pragma once
// Zeroed memory whose pages are all given by the system in one call. Megabytes of fresh memory
// are otherwise given a page at a time, at a fault on the first touch of each, which costs
// about twice as much here; the index of a report and its sort take megabytes at once and
// touch all of them.
#include <cstddef>

namespace kr {

class PopulatedMemory {
 public:
  PopulatedMemory() = default;
  // No memory (data() null) when the system refuses; never throws.
  explicit PopulatedMemory(size_t bytes);
  ~PopulatedMemory();
  PopulatedMemory(PopulatedMemory&& other) noexcept;
  PopulatedMemory& operator=(PopulatedMemory&& other) noexcept;
  PopulatedMemory(const PopulatedMemory&) = delete;
  PopulatedMemory& operator=(const PopulatedMemory&) = delete;

  char* data() const { return start_; }

 private:
  char* start_ = nullptr;
  size_t size_ = 0;
};

}  // namespace kr
