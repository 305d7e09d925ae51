#pragma once
// Arrays of fixed-size elements numbered by 32-bit indexes, kept in expanded memory or in
// conventional memory (the heap), with a sort by a key. At most nine exist at once. Every
// operation answers with a code and never ends the program; the caller words the failure.
//
//   ArrayCreate   handle (positive), or -1 no memory, -2 invalid parameters,
//                 -3 page mapping refused while filling, -4 no free slot
//   ArrayStore    0, or -1 invalid handle, -2 index out of range (or a buffer shorter than
//   ArrayFetch      the element), -3 page mapping refused
//   ArrayRelease  0, or -1 invalid handle
//   ArraySort     0, or -1 invalid handle or unsuitable key, -3 page mapping refused,
//                 -4 last index below first index
//
// A handle carries its slot (1 to 9) in the high byte and the slot's two's complement in the
// low byte: slot 1 is 0x01FF, slot 9 is 0x09F7.
#include <cstdint>
#include <span>

#include "support/support_block.h"

namespace kr {

// Reads ElementSize (1 to 32768; 16384 at most for expanded memory), KindOrKeyPosition as the
// memory kind (negative expanded, positive conventional) and CountOrFirst as the element
// count; every element starts as a copy of fill.
int16_t ArrayCreate(std::span<const char> fill, const SupportBlock& block);
int16_t ArrayStore(int16_t handle, int32_t index, std::span<const char> buffer);
int16_t ArrayFetch(int16_t handle, int32_t index, std::span<char> buffer);
int16_t ArrayRelease(int16_t handle);

// Sorts elements CountOrFirst to LastIndex of array Handle in place by the key at
// KindOrKeyPosition (1-based; 0 the first byte) of KeyLength bytes (0: the rest of the
// element for text, the element size for numbers). KeyType 2 text (CaseExact 0 folds A-Z to
// a-z), 1 little-endian IEEE float of 4 or 8 bytes, anything else a little-endian signed
// integer of 2, 4 or 8 bytes. Descending non-zero reverses the order. Not stable.
int16_t ArraySort(const SupportBlock& block);

}  // namespace kr
