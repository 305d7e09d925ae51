#include "support/name_array.h"

#include <array>
#include <cstring>
#include <new>

#include "platform/expanded_memory.h"
#include "support/name_array_table.h"

namespace kr {
namespace {

constexpr int kSlotCount = 9;
constexpr uint32_t kLargestElement = 32768;
constexpr uint8_t kLowestManagerVersion = 0x32;

// Index 0 is unused so that a slot's number is its index.
std::array<ArraySlot, kSlotCount + 1> g_slots;
// Once the page frame is found it is kept for the run; until then every expanded creation
// looks for the manager again.
bool g_page_frame_known = false;

// Slot 3 gives 0x03FD: 3 in the high byte, -3 as a byte in the low one. With at most nine slots
// the sign bit stays clear, so a handle cannot be mistaken for a failure code.
int16_t HandleOfSlot(int slot) {
  return static_cast<int16_t>((slot << 8) | static_cast<uint8_t>(-slot));
}

bool FindPageFrame() {
  if (g_page_frame_known) return true;
  if (!DetectExpandedMemory()) return false;
  uint8_t version = 0;
  if (GetExpandedMemoryVersion(version) != kExpandedOk || version < kLowestManagerVersion) {
    return false;
  }
  uint16_t segment = 0;
  if (GetPageFrame(segment) != kExpandedOk) return false;
  g_page_frame_known = true;
  return true;
}

int16_t TakeConventionalMemory(ArraySlot& slot) {
  slot.ElementsPerPage = slot.ElementSize == 1 ? 65535 : kConventionalPageBytes / slot.ElementSize;
  const uint32_t full_pages = slot.ElementCount / slot.ElementsPerPage;
  const uint32_t rest = slot.ElementCount % slot.ElementsPerPage;
  slot.BlockSize = full_pages * (kConventionalPageBytes / 16) + (rest * slot.ElementSize + 15) / 16;
  slot.Block.reset(new (std::nothrow) char[size_t{slot.BlockSize} * 16]);
  if (!slot.Block) return -1;
  slot.Kind = kArrayConventional;
  return 0;
}

int16_t TakeExpandedMemory(ArraySlot& slot) {
  if (slot.ElementSize > kExpandedPageBytes) return -2;
  if (!FindPageFrame()) return -1;
  slot.ElementsPerPage = kExpandedPageBytes / slot.ElementSize;
  // Elements never straddle pages, so one mapping reaches a whole element. With 100-byte elements
  // 163 fit a page, and 1000 of them take 999 / 163 + 1 = 7 pages. The count is at least 1 here,
  // so the subtraction cannot wrap.
  const uint32_t pages = (slot.ElementCount - 1) / slot.ElementsPerPage + 1;
  if (pages > UINT16_MAX) return -1;
  uint16_t handle = 0;
  if (AllocateExpandedPages(static_cast<uint16_t>(pages), handle) != kExpandedOk) return -1;
  // Set only once the pages are owned, because GiveBackMemory frees a handle by this kind, also
  // after a failed creation.
  slot.Kind = kArrayExpanded;
  slot.ExpandedHandle = handle;
  slot.BlockSize = pages;
  return 0;
}

void GiveBackMemory(ArraySlot& slot) {
  if (slot.Kind == kArrayExpanded) DeallocateExpandedPages(slot.ExpandedHandle);
  // The fresh value releases a heap block and marks the slot free; the expanded handle must be
  // given back before it is overwritten.
  slot = ArraySlot{};
}

// The start of page `page` of the array, mapped into physical page 0 when the array lives in
// expanded memory; null when the manager refuses the mapping.
char* ReachPage(const ArraySlot& slot, uint32_t page) {
  if (slot.Kind == kArrayConventional)
    return slot.Block.get() + size_t{page} * kConventionalPageBytes;
  // Each mapping replaces what page 0 showed, so a pointer from an earlier call must not be used
  // after this one.
  if (MapExpandedPage(slot.ExpandedHandle, static_cast<uint16_t>(page), 0) != kExpandedOk) {
    return nullptr;
  }
  return PhysicalPageAddress(0);
}

bool FillElements(const ArraySlot& slot, const char* fill) {
  for (uint32_t index = 0, page = 0; index < slot.ElementCount; ++page) {
    char* start = ReachPage(slot, page);
    if (!start) return false;
    for (uint32_t k = 0; k < slot.ElementsPerPage && index < slot.ElementCount; ++k, ++index) {
      std::memcpy(start + size_t{k} * slot.ElementSize, fill, slot.ElementSize);
    }
  }
  return true;
}

struct ElementPlace {
  char* start = nullptr;
  uint32_t size = 0;
  int16_t status = 0;
};

// Element index of a valid array, or no place and the failure code.
ElementPlace ReachElement(int16_t handle, int32_t index, size_t buffer_size) {
  const ArraySlot* slot = FindArraySlot(handle);
  if (!slot) return {.status = -1};
  // A negative index becomes a huge unsigned one, -1 for example 4294967295, so the single upper
  // bound check rejects it too.
  const uint32_t position = static_cast<uint32_t>(index);
  if (position >= slot->ElementCount || buffer_size < slot->ElementSize) return {.status = -2};
  char* page = ReachPage(*slot, position / slot->ElementsPerPage);
  if (!page) return {.status = -3};
  return {page + size_t{position % slot->ElementsPerPage} * slot->ElementSize, slot->ElementSize};
}

}  // namespace

ArraySlot* FindArraySlot(int16_t handle) {
  // Taken as unsigned so that a negative handle yields a high byte of 128 or more and fails the
  // slot range.
  const auto form = static_cast<uint16_t>(handle);
  const int slot = form >> 8;
  if (slot < 1 || slot > kSlotCount) return nullptr;
  if ((form & 0xFF) != static_cast<uint8_t>(-slot)) return nullptr;
  if (g_slots[slot].Kind == kArrayFree) return nullptr;
  return &g_slots[slot];
}

int16_t ArrayCreate(std::span<const char> fill, const SupportBlock& block) {
  int free_slot = 1;
  while (free_slot <= kSlotCount && g_slots[free_slot].Kind != kArrayFree) ++free_slot;
  if (free_slot > kSlotCount) return -4;

  const uint32_t element_size = static_cast<uint16_t>(block.ElementSize);
  if (element_size == 0 || element_size > kLargestElement || block.CountOrFirst < 1 ||
      fill.size() < element_size) {
    return -2;
  }
  // Multiplied in 64 bits: 131072 elements of 32768 bytes make 4294967296, one too many, where 32
  // bits would wrap to 0.
  if (uint64_t{element_size} * static_cast<uint32_t>(block.CountOrFirst) > UINT32_MAX) return -1;
  if (block.KindOrKeyPosition == 0) return -2;

  ArraySlot slot;
  slot.ElementSize = element_size;
  slot.ElementCount = static_cast<uint32_t>(block.CountOrFirst);
  const int16_t taken =
      block.KindOrKeyPosition > 0 ? TakeConventionalMemory(slot) : TakeExpandedMemory(slot);
  if (taken != 0) {
    GiveBackMemory(slot);
    return taken;
  }
  if (!FillElements(slot, fill.data())) {
    GiveBackMemory(slot);
    return -3;
  }
  g_slots[free_slot] = std::move(slot);
  return HandleOfSlot(free_slot);
}

int16_t ArrayStore(int16_t handle, int32_t index, std::span<const char> buffer) {
  const ElementPlace place = ReachElement(handle, index, buffer.size());
  // On failure nothing is copied, and a buffer longer than the element is used only up to the
  // element size.
  if (place.start) std::memcpy(place.start, buffer.data(), place.size);
  return place.status;
}

int16_t ArrayFetch(int16_t handle, int32_t index, std::span<char> buffer) {
  const ElementPlace place = ReachElement(handle, index, buffer.size());
  if (place.start) std::memcpy(buffer.data(), place.start, place.size);
  return place.status;
}

int16_t ArrayRelease(int16_t handle) {
  ArraySlot* slot = FindArraySlot(handle);
  if (!slot) return -1;
  GiveBackMemory(*slot);
  return 0;
}

}  // namespace kr
