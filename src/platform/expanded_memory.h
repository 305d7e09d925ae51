#pragma once
// An expanded-memory manager inside the process. Callers speak to it as to the DOS driver:
// handles owning 16 KB logical pages, a 64 KB page frame of four physical pages, and a status
// byte from every call (0 success). A logical page is reached only while it is mapped into a
// physical page, through PhysicalPageAddress, exactly as a DOS program reaches it through the
// page frame segment.
#include <cstdint>

namespace kr {

inline constexpr uint16_t kExpandedPageBytes = 16384;
inline constexpr uint8_t kPhysicalPageCount = 4;

inline constexpr uint8_t kExpandedOk = 0x00;
inline constexpr uint8_t kExpandedSoftwareFault = 0x80;
inline constexpr uint8_t kExpandedUnknownHandle = 0x83;
inline constexpr uint8_t kExpandedNoManager = 0x84;
inline constexpr uint8_t kExpandedNoFreeHandle = 0x85;
inline constexpr uint8_t kExpandedBeyondTotalPages = 0x87;
inline constexpr uint8_t kExpandedBeyondFreePages = 0x88;
inline constexpr uint8_t kExpandedZeroPages = 0x89;
inline constexpr uint8_t kExpandedLogicalPageOutOfRange = 0x8A;
inline constexpr uint8_t kExpandedPhysicalPageOutOfRange = 0x8B;

// The segment the page frame is reported at; the memory itself is reached by address.
inline constexpr uint16_t kPageFrameSegment = 0xE000;

// Installs a manager of the given size in KB, whole 16 KB pages, at most 32768 KB; 0 removes
// it. Every handle is given back and every physical page shows nothing. Default: 16384 KB.
void SetExpandedMemorySize(int32_t kilobytes);

// Stands in for opening the manager's device and asking its output status: true only when a
// manager is installed and ready.
bool DetectExpandedMemory();
// The version as the manager reports it, BCD (0x40 for 4.0).
uint8_t GetExpandedMemoryVersion(uint8_t& bcd_version);
uint8_t GetPageFrame(uint16_t& segment);
uint8_t GetUnallocatedPageCount(uint16_t& free_pages, uint16_t& total_pages);
uint8_t AllocateExpandedPages(uint16_t page_count, uint16_t& handle);
// Shows logical page logical_page of handle in physical page physical_page (0 to 3). The same
// logical page may be shown in several physical pages at once; they are the same memory.
uint8_t MapExpandedPage(uint16_t handle, uint16_t logical_page, uint8_t physical_page);
// Gives back the handle and its pages; physical pages that showed them then show nothing.
uint8_t DeallocateExpandedPages(uint16_t handle);

// Where physical page physical_page (0 to 3) of the frame is reached now: 16 KB that belong to
// the mapped logical page, or to the frame itself when nothing is mapped there. Valid until
// the next mapping, deallocation or size change; null for a physical page beyond 3.
char* PhysicalPageAddress(uint8_t physical_page);

// Tests make the manager refuse mappings: after `allowed` more successful MapExpandedPage
// calls every later one fails with a non-zero status. A negative count lifts the refusal.
void RefuseExpandedMappingsAfter(int32_t allowed);

}  // namespace kr
