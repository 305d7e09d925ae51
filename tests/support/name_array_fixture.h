#pragma once
// Arrays for one test: every slot and every refusal of expanded memory is given back
// afterwards, so tests cannot leak slots into each other.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/refused_allocations.h"
#include "platform/expanded_memory.h"
#include "support/name_array.h"

namespace kr::test {

inline constexpr int16_t kExpanded = -1;
inline constexpr int16_t kConventional = 1;

inline int16_t HandleOfSlot(int slot) {
  return static_cast<int16_t>((slot << 8) | static_cast<uint8_t>(-slot));
}

// An element of size bytes starting with text, padded with blanks.
inline std::vector<char> Element(std::string_view text, size_t size = 80) {
  std::vector<char> element(size, ' ');
  std::copy_n(text.begin(), std::min(text.size(), size), element.begin());
  return element;
}

inline int16_t CreateArray(int16_t kind, int32_t count, int16_t element_size = 80) {
  SupportBlock block;
  block.ElementSize = element_size;
  block.KindOrKeyPosition = kind;
  block.CountOrFirst = count;
  std::vector<char> fill(static_cast<uint16_t>(element_size), ' ');
  return ArrayCreate(fill, block);
}

// An array holding the given elements in order.
inline int16_t CreateHolding(int16_t kind, const std::vector<std::vector<char>>& elements) {
  const int16_t handle = CreateArray(kind, static_cast<int32_t>(elements.size()),
                                     static_cast<int16_t>(elements[0].size()));
  for (size_t i = 0; i < elements.size(); ++i) {
    EXPECT_EQ(ArrayStore(handle, static_cast<int32_t>(i), elements[i]), 0);
  }
  return handle;
}

inline std::vector<std::vector<char>> Contents(int16_t handle, int32_t count, size_t size = 80) {
  std::vector<std::vector<char>> elements(static_cast<size_t>(count), std::vector<char>(size));
  for (int32_t i = 0; i < count; ++i) EXPECT_EQ(ArrayFetch(handle, i, elements[i]), 0);
  return elements;
}

// The sort of the block; by the comb sort when comb_sort is true, as when the memory of the
// faster ways cannot be had.
inline int16_t SortArray(const SupportBlock& block, bool comb_sort) {
  if (!comb_sort) return ArraySort(block);
  const RefusedAllocations refused;
  return ArraySort(block);
}

class NameArrayTest : public ::testing::Test {
 protected:
  void TearDown() override { ReleaseEverything(); }

  static void ReleaseEverything() {
    for (int slot = 1; slot <= 9; ++slot) ArrayRelease(HandleOfSlot(slot));
    RefuseExpandedMappingsAfter(-1);
    SetExpandedMemorySize(16384);
  }
};

}  // namespace kr::test
