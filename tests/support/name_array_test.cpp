#include "support/name_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

#include "support/name_array_fixture.h"
#include "support/name_array_table.h"

namespace kr {
namespace {

using test::Contents;
using test::CreateArray;
using test::CreateHolding;
using test::Element;
using test::HandleOfSlot;
using test::RefusedAllocations;
using test::kConventional;
using test::kExpanded;
using test::NameArrayTest;

TEST_F(NameArrayTest, NineSlotsGiveTheirHandlesAndATenthArrayHasNoSlot) {
  for (int slot = 1; slot <= 9; ++slot) {
    // Alternates the kinds to show that both draw on the same nine slots.
    EXPECT_EQ(CreateArray(slot % 2 ? kExpanded : kConventional, 10), HandleOfSlot(slot)) << slot;
  }
  // The high byte is the slot and the low byte its negative: -1 is 0xFF and -9 is 0xF7.
  EXPECT_EQ(HandleOfSlot(1), 0x01FF);
  EXPECT_EQ(HandleOfSlot(9), 0x09F7);
  EXPECT_EQ(CreateArray(kConventional, 10), -4);
  EXPECT_EQ(ArrayRelease(HandleOfSlot(4)), 0);
  EXPECT_EQ(ArrayRelease(HandleOfSlot(4)), -1);
  // Slot 4 is the only free one at this point, so the new array must receive the same handle
  // again.
  EXPECT_EQ(CreateArray(kExpanded, 10), HandleOfSlot(4));
}

struct FailedCreation {
  const char* what;
  int16_t kind;
  int32_t count;
  int16_t element_size;
  std::function<void()> arrange;
  int16_t expected;
  bool memory_refused = false;
};

TEST_F(NameArrayTest, FailedCreationsGiveTheirCodeAndLeaveSlotsAndPagesFree) {
  const FailedCreation cases[] = {
      {"size 0", kConventional, 10, 0, [] {}, -2},
      {"size 32769", kConventional, 10, static_cast<int16_t>(32769), [] {}, -2},
      {"expanded size 16385", kExpanded, 10, 16385, [] {}, -2},
      {"count 0", kExpanded, 0, 80, [] {}, -2},
      {"negative count", kConventional, -5, 80, [] {}, -2},
      {"kind 0", 0, 10, 80, [] {}, -2},
      {"beyond 32 bits", kConventional, 1 << 20, 4096, [] {}, -1},
      {"beyond 32 bits before kind 0", 0, 1 << 20, 4096, [] {}, -1},
      {"no conventional block", kConventional, 10, 80, [] {}, -1, true},
      {"no manager", kExpanded, 10, 80, [] { SetExpandedMemorySize(0); }, -1},
      {"manager too small", kExpanded, 205, 80, [] { SetExpandedMemorySize(16); }, -1},
      {"fill mapping refused", kExpanded, 500, 80, [] { RefuseExpandedMappingsAfter(1); }, -3},
  };
  for (const FailedCreation& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(CreateArray(kConventional, 3), HandleOfSlot(1));
    c.arrange();
    uint16_t free_before = 0;
    uint16_t total = 0;
    GetUnallocatedPageCount(free_before, total);
    {
      std::optional<RefusedAllocations> refused;
      if (c.memory_refused) refused.emplace();
      EXPECT_EQ(CreateArray(c.kind, c.count, c.element_size), c.expected);
    }
    uint16_t free_after = 0;
    GetUnallocatedPageCount(free_after, total);
    EXPECT_EQ(free_after, free_before);
    ReleaseEverything();
    ASSERT_EQ(CreateArray(kExpanded, 3), HandleOfSlot(1)) << "the failed creation kept a slot";
    ReleaseEverything();
  }
}

TEST_F(NameArrayTest, ElementsNeverStraddleAPage) {
  const int16_t expanded = CreateArray(kExpanded, 1000);
  const int16_t conventional = CreateArray(kConventional, 1000);
  const ArraySlot* expanded_slot = FindArraySlot(expanded);
  const ArraySlot* conventional_slot = FindArraySlot(conventional);
  ASSERT_TRUE(expanded_slot && conventional_slot);
  // 16384 / 80 gives 204 whole elements, so 1000 elements take 5 pages, and BlockSize counts pages
  // here.
  EXPECT_EQ(expanded_slot->ElementsPerPage, 204u);
  EXPECT_EQ(expanded_slot->BlockSize, 5u);
  // 65536 / 80 gives 819 whole elements, which leaves 181 for a second part. BlockSize counts
  // units of 16 bytes here: 4096 for the first 64K and 905 for the rest, 5001 in all.
  EXPECT_EQ(conventional_slot->ElementsPerPage, 819u);
  EXPECT_EQ(conventional_slot->BlockSize, 4096u + (181 * 80 + 15) / 16);

  // A store maps its page into physical page 0 of the frame.
  const std::vector<char> last_of_page = Element("element 203");
  const std::vector<char> first_of_page = Element("element 204");
  ASSERT_EQ(ArrayStore(expanded, 203, last_of_page), 0);
  EXPECT_EQ(std::memcmp(PhysicalPageAddress(0) + 203 * 80, last_of_page.data(), 80), 0);
  ASSERT_EQ(ArrayStore(expanded, 204, first_of_page), 0);
  EXPECT_EQ(std::memcmp(PhysicalPageAddress(0), first_of_page.data(), 80), 0);

  // Element 819 starts at byte 65536. Packed without a gap it would start at 65520 and cross the
  // boundary.
  ASSERT_EQ(ArrayStore(conventional, 819, first_of_page), 0);
  EXPECT_EQ(std::memcmp(conventional_slot->Block.get() + 65536, first_of_page.data(), 80), 0);

  SupportBlock one_byte;
  one_byte.ElementSize = 1;
  one_byte.KindOrKeyPosition = kConventional;
  one_byte.CountOrFirst = 70000;
  const char fill[1] = {'x'};
  const int16_t bytes = ArrayCreate(fill, one_byte);
  ASSERT_GT(bytes, 0);
  // One-byte elements stop at 65535 to a part, though 65536 would fit. The last of the 70000 is
  // therefore number 4464 of the second part, at byte 70000 of the block.
  EXPECT_EQ(FindArraySlot(bytes)->ElementsPerPage, 65535u);
  EXPECT_EQ(FindArraySlot(bytes)->Block[65536 + 70000 - 65535 - 1], 'x');
}

TEST_F(NameArrayTest, TheLargestElementsFitTheirMemory) {
  // 32768 becomes -32768 in an int16_t, so the size has to be read back as unsigned.
  const int16_t conventional = CreateArray(kConventional, 3, static_cast<int16_t>(32768));
  const int16_t expanded = CreateArray(kExpanded, 3, 16384);
  ASSERT_GT(conventional, 0);
  ASSERT_GT(expanded, 0);
  std::vector<char> element(32768, 'q');
  std::vector<char> back(32768);
  EXPECT_EQ(ArrayStore(conventional, 2, element), 0);
  EXPECT_EQ(ArrayFetch(conventional, 2, back), 0);
  EXPECT_EQ(back, element);
  // The buffer is twice the element size, and only its first 16384 bytes are stored.
  EXPECT_EQ(ArrayStore(expanded, 2, element), 0);
  EXPECT_EQ(ArrayFetch(expanded, 1, back), 0);
  // Element 1 still holds the fill, so exactly half of the buffer turns blank and the other half
  // keeps the q bytes of the fetch before.
  EXPECT_EQ(std::count(back.begin(), back.end(), ' '), 16384) << "fetch copies one element";
  EXPECT_EQ(ArrayFetch(expanded, 2, back), 0);
  EXPECT_EQ(back, element);
}

TEST_F(NameArrayTest, StoreAndFetchCheckTheHandleTheIndexAndTheBuffer) {
  for (int16_t kind : {kExpanded, kConventional}) {
    SCOPED_TRACE(kind);
    const int16_t handle = CreateArray(kind, 300);
    ASSERT_GT(handle, 0);
    // 203 and 204 lie on either side of the first page boundary in expanded memory, and 299 is the
    // last valid index.
    for (int32_t index : {0, 203, 204, 299}) {
      const std::vector<char> element = Element("name " + std::to_string(index));
      EXPECT_EQ(ArrayStore(handle, index, element), 0);
    }
    std::vector<char> buffer(80);
    for (int32_t index : {299, 0, 204, 203}) {
      EXPECT_EQ(ArrayFetch(handle, index, buffer), 0);
      EXPECT_EQ(buffer, Element("name " + std::to_string(index)));
    }
    EXPECT_EQ(ArrayFetch(handle, 1, buffer), 0);
    EXPECT_EQ(buffer, Element("")) << "unstored elements keep the fill";

    for (int32_t index : {300, -1, INT32_MIN, INT32_MAX}) {
      EXPECT_EQ(ArrayFetch(handle, index, buffer), -2) << index;
      EXPECT_EQ(ArrayStore(handle, index, buffer), -2) << index;
    }
    std::vector<char> short_buffer(79);
    EXPECT_EQ(ArrayStore(handle, 0, short_buffer), -2);
    EXPECT_EQ(ArrayFetch(handle, 0, short_buffer), -2);

    // 0x0AF6 is correctly formed but names slot 10, beyond the nine; 0x01FE has the wrong low byte
    // for slot 1; slot 2 is valid but empty, as one array exists at a time.
    for (int16_t bad : {int16_t{0}, int16_t{0x01FE}, int16_t{0x0AF6}, int16_t{0x00FF}, int16_t{-1},
                        HandleOfSlot(2)}) {
      EXPECT_EQ(ArrayFetch(bad, 0, buffer), -1) << bad;
      EXPECT_EQ(ArrayStore(bad, 0, buffer), -1) << bad;
      EXPECT_EQ(ArrayRelease(bad), -1) << bad;
    }
    EXPECT_EQ(ArrayRelease(handle), 0);
    EXPECT_EQ(ArrayFetch(handle, 0, buffer), -1);
  }
}

TEST_F(NameArrayTest, ARefusedMappingGivesMinusThreeAndTheArrayRecoversAfterwards) {
  const int16_t handle = CreateArray(kExpanded, 500);
  ASSERT_GT(handle, 0);
  const std::vector<char> element = Element("kept");
  // With 204 elements to a page, 450 lies in the third page and 10 in the first.
  ASSERT_EQ(ArrayStore(handle, 450, element), 0);
  RefuseExpandedMappingsAfter(0);
  std::vector<char> buffer(80);
  EXPECT_EQ(ArrayStore(handle, 10, element), -3);
  EXPECT_EQ(ArrayFetch(handle, 450, buffer), -3);
  RefuseExpandedMappingsAfter(-1);
  EXPECT_EQ(ArrayFetch(handle, 450, buffer), 0);
  EXPECT_EQ(buffer, element);
  // The refused store must not have changed element 10, which therefore still holds the fill.
  EXPECT_EQ(ArrayFetch(handle, 10, buffer), 0);
  EXPECT_EQ(buffer, Element(""));
}

}  // namespace
}  // namespace kr
