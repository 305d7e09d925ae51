/*
 * Drives an expanded memory manager whose size the tests set themselves, from detection through
 * allocation and mapping to release. An allocation yields a handle, a mapping shows one logical
 * page of that handle in a physical page, and the bytes are then reached through the address of
 * the physical page. The size and the mapping limit are set by free functions, so the fixture sets
 * the size before a test and puts both back after it.
 */
#include "platform/expanded_memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kr {
namespace {

class ExpandedMemoryTest : public ::testing::Test {
 protected:
  // A size of 16384 gives the 1024 pages that the first test expects, so one page takes 16 units
  // of size.
  void SetUp() override { SetExpandedMemorySize(16384); }
  void TearDown() override {
    // A test that stops at a failed ASSERT skips its own reset; without this line its mapping
    // limit would carry over into the next test, since SetUp sets the size alone.
    RefuseExpandedMappingsAfter(-1);
    SetExpandedMemorySize(16384);
  }
};

TEST_F(ExpandedMemoryTest, AnInstalledManagerReportsVersionFrameAndPages) {
  ASSERT_TRUE(DetectExpandedMemory());
  uint8_t version = 0;
  uint16_t segment = 0;
  uint16_t free_pages = 0;
  uint16_t total_pages = 0;
  EXPECT_EQ(GetExpandedMemoryVersion(version), kExpandedOk);
  EXPECT_EQ(version, 0x40);
  EXPECT_EQ(GetPageFrame(segment), kExpandedOk);
  EXPECT_EQ(segment, kPageFrameSegment);
  EXPECT_EQ(GetUnallocatedPageCount(free_pages, total_pages), kExpandedOk);
  EXPECT_EQ(total_pages, 1024);
  EXPECT_EQ(free_pages, 1024);
}

TEST_F(ExpandedMemoryTest, SizeZeroMeansNoManagerAndEveryCallFails) {
  SetExpandedMemorySize(0);
  EXPECT_FALSE(DetectExpandedMemory());
  uint8_t version = 0;
  uint16_t segment = 0;
  uint16_t handle = 0;
  EXPECT_NE(GetExpandedMemoryVersion(version), kExpandedOk);
  EXPECT_NE(GetPageFrame(segment), kExpandedOk);
  EXPECT_NE(AllocateExpandedPages(1, handle), kExpandedOk);
  EXPECT_NE(MapExpandedPage(1, 0, 0), kExpandedOk);
  EXPECT_NE(DeallocateExpandedPages(1), kExpandedOk);
}

TEST_F(ExpandedMemoryTest, AllocationCountsPagesAndRefusesWhatItCannotGive) {
  SetExpandedMemorySize(100);  // six whole pages
  uint16_t free_pages = 0;
  uint16_t total_pages = 0;
  uint16_t first = 0;
  uint16_t second = 0;
  EXPECT_EQ(AllocateExpandedPages(0, first), kExpandedZeroPages);
  // All six pages are free here, so 7 fails against the total. The request for 3 further down fits
  // the total but not the 2 pages left after 4 are taken, which is a different error.
  EXPECT_EQ(AllocateExpandedPages(7, first), kExpandedBeyondTotalPages);
  ASSERT_EQ(AllocateExpandedPages(4, first), kExpandedOk);
  EXPECT_NE(first, 0) << "handle 0 is the system's";
  EXPECT_EQ(AllocateExpandedPages(3, second), kExpandedBeyondFreePages);
  ASSERT_EQ(AllocateExpandedPages(2, second), kExpandedOk);
  EXPECT_NE(first, second);
  GetUnallocatedPageCount(free_pages, total_pages);
  EXPECT_EQ(free_pages, 0);
  EXPECT_EQ(total_pages, 6);
  EXPECT_EQ(DeallocateExpandedPages(first), kExpandedOk);
  EXPECT_EQ(DeallocateExpandedPages(first), kExpandedUnknownHandle);
  GetUnallocatedPageCount(free_pages, total_pages);
  // The pages of the first handle come back, while the 2 of the second stay taken: 6 - 2 = 4.
  EXPECT_EQ(free_pages, 4);
}

TEST_F(ExpandedMemoryTest, MappedPagesKeepTheirContentsAndAliasAcrossPhysicalPages) {
  uint16_t handle = 0;
  ASSERT_EQ(AllocateExpandedPages(3, handle), kExpandedOk);
  // The three logical pages pass through physical page 0 one after another, filled with 'a', 'b'
  // and 'c', so each mapping hides the page filled before it.
  for (uint16_t logical = 0; logical < 3; ++logical) {
    ASSERT_EQ(MapExpandedPage(handle, logical, 0), kExpandedOk);
    std::memset(PhysicalPageAddress(0), 'a' + logical, kExpandedPageBytes);
  }
  ASSERT_EQ(MapExpandedPage(handle, 1, 2), kExpandedOk);
  ASSERT_EQ(MapExpandedPage(handle, 1, 3), kExpandedOk);
  EXPECT_EQ(PhysicalPageAddress(2)[kExpandedPageBytes - 1], 'b');
  PhysicalPageAddress(2)[0] = 'X';
  EXPECT_EQ(PhysicalPageAddress(3)[0], 'X') << "one logical page shown twice is one memory";
  // Physical page 2 now shows logical page 0 again; its 'a' proves that the 'X' went into logical
  // page 1 and not into the physical page.
  ASSERT_EQ(MapExpandedPage(handle, 0, 2), kExpandedOk);
  EXPECT_EQ(PhysicalPageAddress(2)[0], 'a');

  // These are the first numbers past each range: three logical pages are 0 to 2, four physical
  // pages 0 to 3.
  EXPECT_EQ(MapExpandedPage(handle, 3, 0), kExpandedLogicalPageOutOfRange);
  EXPECT_EQ(MapExpandedPage(handle, 0, 4), kExpandedPhysicalPageOutOfRange);
  EXPECT_EQ(MapExpandedPage(handle + 1, 0, 0), kExpandedUnknownHandle);
  EXPECT_EQ(PhysicalPageAddress(4), nullptr);

  // The address has to be taken before the release, while physical page 3 still shows logical page
  // 1.
  char* shown = PhysicalPageAddress(3);
  ASSERT_EQ(DeallocateExpandedPages(handle), kExpandedOk);
  EXPECT_NE(PhysicalPageAddress(3), shown) << "a given-back page must not stay reachable";
}

TEST_F(ExpandedMemoryTest, RefusedMappingsStartAfterTheAllowedNumber) {
  uint16_t handle = 0;
  ASSERT_EQ(AllocateExpandedPages(2, handle), kExpandedOk);
  RefuseExpandedMappingsAfter(2);
  EXPECT_EQ(MapExpandedPage(handle, 0, 0), kExpandedOk);
  EXPECT_EQ(MapExpandedPage(handle, 1, 1), kExpandedOk);
  // This repeats the mapping that succeeded first, so the refusal comes from the count of 2 being
  // used up and not from the arguments.
  EXPECT_NE(MapExpandedPage(handle, 0, 0), kExpandedOk);
  EXPECT_NE(MapExpandedPage(handle, 1, 0), kExpandedOk);
  RefuseExpandedMappingsAfter(-1);
  EXPECT_EQ(MapExpandedPage(handle, 0, 0), kExpandedOk);
}

}  // namespace
}  // namespace kr
