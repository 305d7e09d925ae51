/*
 * Keeps expanded memory in ordinary process memory and moves a pointer per physical page instead
 * of copying data. Allocation gives a handle its own block, mapping aims one of the four pointers
 * into that block, and callers then read or write through the pointer. All calls share one manager
 * object with no locking. Deallocation and a size change aim the affected pointers back at a
 * static frame, so an address must be fetched again after either.
 */
#include "platform/expanded_memory.h"

#include <algorithm>
#include <array>

#include "platform/populated_memory.h"

namespace kr {
namespace {

// Handle 0 belongs to the operating system in the manager interface, so it is never given out.
constexpr int kHandleCount = 255;
constexpr int32_t kLargestSizeKb = 32768;

struct HandleRecord {
  bool in_use = false;
  uint16_t page_count = 0;
  PopulatedMemory pages;
};

alignas(16) char g_frame[kPhysicalPageCount * kExpandedPageBytes];

// The free count plus the page counts of the handles in use equals total_pages; allocation and
// deallocation must change both sides together.
struct Manager {
  bool installed = true;
  uint16_t total_pages = 16384 / 16;
  uint16_t free_pages = 16384 / 16;
  std::array<HandleRecord, kHandleCount> handles;
  std::array<char*, kPhysicalPageCount> shown{g_frame, g_frame + kExpandedPageBytes,
                                              g_frame + 2 * kExpandedPageBytes,
                                              g_frame + 3 * kExpandedPageBytes};
  // The handle behind each pointer in shown; 0 marks a physical page that shows the frame itself,
  // which works because 0 is never a valid handle.
  std::array<int, kPhysicalPageCount> shown_handle{};
  // Mappings still permitted before refusal starts; -1 means no limit, and a size change leaves
  // the count as it is.
  int32_t mappings_allowed = -1;
};

// Set up before the program runs, so that a mapping, which a sort makes hundreds of thousands
// of times, is not preceded by a test that the manager exists.
constinit Manager g_manager;

void ShowNothing(Manager& manager, uint8_t physical_page) {
  manager.shown[physical_page] = g_frame + physical_page * kExpandedPageBytes;
  manager.shown_handle[physical_page] = 0;
}

// Null for handle 0, one past the table or one not in use; the range is tested first because the
// handle indexes the array.
HandleRecord* FindHandle(Manager& manager, uint16_t handle) {
  if (handle == 0 || handle >= kHandleCount || !manager.handles[handle].in_use) return nullptr;
  return &manager.handles[handle];
}

}  // namespace

void SetExpandedMemorySize(int32_t kilobytes) {
  Manager& manager = g_manager;
  for (HandleRecord& record : manager.handles) record = HandleRecord{};
  for (uint8_t p = 0; p < kPhysicalPageCount; ++p) ShowNothing(manager, p);
  kilobytes = std::clamp(kilobytes, 0, kLargestSizeKb);
  manager.installed = kilobytes > 0;
  // Division drops a partial page: 100 KB gives 6 pages. The clamp to 32768 KB keeps the result at
  // 2048 or less, well within 16 bits.
  manager.total_pages = static_cast<uint16_t>(kilobytes / 16);
  manager.free_pages = manager.total_pages;
}

bool DetectExpandedMemory() { return g_manager.installed; }

uint8_t GetExpandedMemoryVersion(uint8_t& bcd_version) {
  if (!g_manager.installed) return kExpandedNoManager;
  bcd_version = 0x40;
  return kExpandedOk;
}

uint8_t GetPageFrame(uint16_t& segment) {
  if (!g_manager.installed) return kExpandedNoManager;
  segment = kPageFrameSegment;
  return kExpandedOk;
}

uint8_t GetUnallocatedPageCount(uint16_t& free_pages, uint16_t& total_pages) {
  const Manager& manager = g_manager;
  if (!manager.installed) return kExpandedNoManager;
  free_pages = manager.free_pages;
  total_pages = manager.total_pages;
  return kExpandedOk;
}

uint8_t AllocateExpandedPages(uint16_t page_count, uint16_t& handle) {
  Manager& manager = g_manager;
  if (!manager.installed) return kExpandedNoManager;
  if (page_count == 0) return kExpandedZeroPages;
  // Tested before the free count so the two statuses stay distinct: with 1024 pages in total and
  // 1000 free, asking for 1025 fails here and 1010 on the next line.
  if (page_count > manager.total_pages) return kExpandedBeyondTotalPages;
  if (page_count > manager.free_pages) return kExpandedBeyondFreePages;
  for (int h = 1; h < kHandleCount; ++h) {
    HandleRecord& record = manager.handles[h];
    if (record.in_use) continue;
    record.pages = PopulatedMemory(size_t{page_count} * kExpandedPageBytes);
    // The record is not yet marked in use and no pages are counted, so a failure here leaves the
    // handle available.
    if (!record.pages.data()) return kExpandedSoftwareFault;
    record.in_use = true;
    record.page_count = page_count;
    manager.free_pages = static_cast<uint16_t>(manager.free_pages - page_count);
    handle = static_cast<uint16_t>(h);
    return kExpandedOk;
  }
  return kExpandedNoFreeHandle;
}

uint8_t MapExpandedPage(uint16_t handle, uint16_t logical_page, uint8_t physical_page) {
  Manager& manager = g_manager;
  if (!manager.installed) return kExpandedNoManager;
  if (manager.mappings_allowed == 0) return kExpandedSoftwareFault;
  HandleRecord* record = FindHandle(manager, handle);
  if (!record) return kExpandedUnknownHandle;
  if (physical_page >= kPhysicalPageCount) return kExpandedPhysicalPageOutOfRange;
  if (logical_page >= record->page_count) return kExpandedLogicalPageOutOfRange;
  // Counted only after every check has passed, so a rejected call does not use up the allowance.
  if (manager.mappings_allowed > 0) --manager.mappings_allowed;
  manager.shown[physical_page] = record->pages.data() + size_t{logical_page} * kExpandedPageBytes;
  manager.shown_handle[physical_page] = handle;
  return kExpandedOk;
}

uint8_t DeallocateExpandedPages(uint16_t handle) {
  Manager& manager = g_manager;
  if (!manager.installed) return kExpandedNoManager;
  HandleRecord* record = FindHandle(manager, handle);
  if (!record) return kExpandedUnknownHandle;
  // Pointers into the block are withdrawn before the record that owns it is reset, and its page
  // count is read before that too.
  for (uint8_t p = 0; p < kPhysicalPageCount; ++p) {
    if (manager.shown_handle[p] == handle) ShowNothing(manager, p);
  }
  manager.free_pages = static_cast<uint16_t>(manager.free_pages + record->page_count);
  *record = HandleRecord{};
  return kExpandedOk;
}

char* PhysicalPageAddress(uint8_t physical_page) {
  if (physical_page >= kPhysicalPageCount) return nullptr;
  return g_manager.shown[physical_page];
}

void RefuseExpandedMappingsAfter(int32_t allowed) {
  g_manager.mappings_allowed = allowed < 0 ? -1 : allowed;
}

}  // namespace kr
