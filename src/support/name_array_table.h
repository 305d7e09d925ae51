#pragma once
// The table of arrays behind the name array operations, shared by the store and the sort.
#include <cstdint>
#include <memory>

namespace kr {

inline constexpr int16_t kArrayFree = 0;
inline constexpr int16_t kArrayConventional = 1;
inline constexpr int16_t kArrayExpanded = -1;
// Conventional memory is seen as consecutive pages of 64 KB.
inline constexpr uint32_t kConventionalPageBytes = 65536;

struct ArraySlot {
  int16_t Kind = kArrayFree;
  std::unique_ptr<char[]> Block;
  uint16_t ExpandedHandle = 0;
  // Paragraphs of the conventional block, or 16 KB pages of the expanded allocation. The host
  // heap is not bound by DOS's one megabyte, so paragraphs need 32 bits.
  uint32_t BlockSize = 0;
  uint32_t ElementSize = 0;
  uint32_t ElementCount = 0;
  uint32_t ElementsPerPage = 0;
};

// The slot a handle names, or null when the handle is malformed or its slot is free.
ArraySlot* FindArraySlot(int16_t handle);

}  // namespace kr
