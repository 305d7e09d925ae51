#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

#include "platform/expanded_memory.h"
#include "platform/populated_memory.h"
#include "support/name_array.h"
#include "support/name_array_table.h"

namespace kr {
namespace {

static_assert(std::endian::native == std::endian::little,
              "numeric keys are read as the host's own little-endian integers");

constexpr uint32_t kCombSortAtOnce = uint32_t{1} << 18;
constexpr uint32_t kSmallestStackBase = 2080;

enum class KeyKind { ExactText, FoldedText, Float, Integer };

struct SortKey {
  KeyKind kind = KeyKind::ExactText;
  uint32_t offset = 0;
  uint32_t length = 0;
  bool descending = false;
};

// One sort over one array. In expanded memory the first element of every comparison or swap
// is shown in physical page 0 and the second in physical page 1 (or in page 0 when it is on
// the page shown there); a window page is mapped again only when its page changes, so runs
// of elements on the pages already shown cost no mapping call.
struct SortRun {
  const ArraySlot* slot = nullptr;
  SortKey key;
  // Page and place of an element come from a multiplication by this instead of a division:
  // the divisions cost more than the comparisons themselves.
  uint64_t page_reciprocal = 0;
  std::array<int64_t, 2> shown{-1, -1};
  std::array<char*, 2> window{};
  bool refused = false;
};

constexpr std::array<unsigned char, 256> kFoldedBytes = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return table;
}();

char* ShowInWindow(SortRun& run, int window, uint32_t page) {
  if (run.shown[window] != page) {
    if (MapExpandedPage(run.slot->ExpandedHandle, static_cast<uint16_t>(page),
                        static_cast<uint8_t>(window)) != kExpandedOk) {
      run.refused = true;
      return nullptr;
    }
    run.shown[window] = page;
    run.window[window] = PhysicalPageAddress(static_cast<uint8_t>(window));
  }
  return run.window[window];
}

// The exact quotient and remainder of any 32-bit index by the elements per page, with one
// 64-bit reciprocal (Lemire, Kaser and Kurz); a page of one element has no reciprocal.
uint64_t PageReciprocal(uint32_t elements_per_page) {
  return elements_per_page == 1 ? 0 : UINT64_MAX / elements_per_page + 1;
}

struct ElementPlace {
  uint32_t page;
  size_t offset;
};

ElementPlace Locate(const SortRun& run, int64_t index) {
  const auto position = static_cast<uint32_t>(index);
  const uint32_t per_page = run.slot->ElementsPerPage;
  if (per_page == 1) return {position, 0};
  const uint64_t fraction = run.page_reciprocal * position;
  const auto page =
      static_cast<uint32_t>((static_cast<unsigned __int128>(run.page_reciprocal) * position) >> 64);
  const auto within =
      static_cast<uint32_t>((static_cast<unsigned __int128>(fraction) * per_page) >> 64);
  return {page, size_t{within} * run.slot->ElementSize};
}

// Both elements of a comparison or swap; false when a mapping was refused.
bool ReachPair(SortRun& run, int64_t a, int64_t b, char*& first, char*& second) {
  const ArraySlot& slot = *run.slot;
  const ElementPlace place_a = Locate(run, a);
  const ElementPlace place_b = Locate(run, b);
  if (slot.Kind == kArrayConventional) {
    first = slot.Block.get() + size_t{place_a.page} * kConventionalPageBytes + place_a.offset;
    second = slot.Block.get() + size_t{place_b.page} * kConventionalPageBytes + place_b.offset;
    return true;
  }
  char* page_of_a = ShowInWindow(run, 0, place_a.page);
  if (!page_of_a) return false;
  char* page_of_b = place_b.page == place_a.page ? page_of_a : ShowInWindow(run, 1, place_b.page);
  if (!page_of_b) return false;
  first = page_of_a + place_a.offset;
  second = page_of_b + place_b.offset;
  return true;
}

template <typename Number>
int CompareNumbers(const char* a, const char* b) {
  Number x;
  Number y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return (x > y) - (x < y);
}

int CompareSigned(const char* a, const char* b, uint32_t length) {
  switch (length) {
    case 2:
      return CompareNumbers<int16_t>(a, b);
    case 4:
      return CompareNumbers<int32_t>(a, b);
    default:
      return CompareNumbers<int64_t>(a, b);
  }
}

int CompareKeys(const SortKey& key, const char* a, const char* b) {
  a += key.offset;
  b += key.offset;
  int order = 0;
  switch (key.kind) {
    case KeyKind::ExactText: {
      const int difference = std::memcmp(a, b, key.length);
      order = (difference > 0) - (difference < 0);
      break;
    }
    case KeyKind::FoldedText:
      for (uint32_t k = 0; k < key.length && order == 0; ++k) {
        const unsigned char x = kFoldedBytes[static_cast<unsigned char>(a[k])];
        const unsigned char y = kFoldedBytes[static_cast<unsigned char>(b[k])];
        order = (x > y) - (x < y);
      }
      break;
    case KeyKind::Integer:
      order = CompareSigned(a, b, key.length);
      break;
    case KeyKind::Float: {
      // IEEE numbers order as signed integers of their width except that two negatives order
      // the other way round.
      order = CompareSigned(a, b, key.length);
      const bool both_negative = (a[key.length - 1] & 0x80) && (b[key.length - 1] & 0x80);
      if (both_negative) order = -order;
      break;
    }
  }
  return key.descending ? -order : order;
}

// Below zero when element a sorts before element b, above zero when after, zero when equal
// or when a mapping was refused (run.refused tells).
int CompareElements(SortRun& run, int64_t a, int64_t b) {
  if (a == b) return 0;
  char* first = nullptr;
  char* second = nullptr;
  if (!ReachPair(run, a, b, first, second)) return 0;
  return CompareKeys(run.key, first, second);
}

void SwapElements(SortRun& run, int64_t a, int64_t b) {
  char* first = nullptr;
  char* second = nullptr;
  if (!ReachPair(run, a, b, first, second)) return;
  const uint32_t size = run.slot->ElementSize;
  uint32_t done = 0;
  for (; done + 8 <= size; done += 8) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, first + done, 8);
    std::memcpy(&y, second + done, 8);
    std::memcpy(first + done, &y, 8);
    std::memcpy(second + done, &x, 8);
  }
  for (; done < size; ++done) std::swap(first[done], second[done]);
}

void CombSort(SortRun& run, int64_t first, int64_t last) {
  // 64-bit so that gap x 16 cannot wrap on the largest arrays.
  int64_t gap = last - first + 1;
  bool swapped = false;
  do {
    gap = gap * 16 / 21;
    if (gap == 0) gap = 1;
    if (gap == 9 || gap == 10) gap = 11;
    swapped = false;
    for (int64_t i = first; i + gap <= last; ++i) {
      if (CompareElements(run, i, i + gap) > 0) {
        SwapElements(run, i, i + gap);
        swapped = true;
      }
      if (run.refused) return;
    }
  } while (gap > 1 || swapped);
}

// Partitions lo to hi around the element in the middle, which stays in place during the scan
// and is compared by its index; returns where the pivot ends, or -1 when a mapping was
// refused.
int64_t Partition(SortRun& run, int64_t lo, int64_t hi) {
  const int64_t mid = (lo + hi) / 2;
  int64_t i = lo - 1;
  int64_t j = hi + 1;
  for (;;) {
    bool met = false;
    while (!(met = ++i == j) && CompareElements(run, i, mid) <= 0 && !run.refused) {
    }
    if (run.refused) return -1;
    if (met) break;
    while (!(met = --j == i) && CompareElements(run, j, mid) >= 0 && !run.refused) {
    }
    if (run.refused) return -1;
    if (met) break;
    SwapElements(run, i, j);
    if (run.refused) return -1;
  }
  if (mid < i) --i;
  if (mid != i) SwapElements(run, mid, i);
  return run.refused ? -1 : i;
}

// Iterative, with a stack of pending upper bounds (each one past its range's end): the left
// part of every partition is sorted first. When the stack is full or cannot be had, the comb
// sort takes over the whole range; what is sorted so far stays valid for it.
void QuickSort(SortRun& run, int64_t first, int64_t last) {
  const auto n = static_cast<uint32_t>(last - first + 1);
  if (n - 1 >= kCombSortAtOnce) {
    CombSort(run, first, last);
    return;
  }
  const uint32_t capacity = std::max(n - 1, kSmallestStackBase) / 4;
  std::unique_ptr<int32_t[]> stack(new (std::nothrow) int32_t[capacity]);
  if (!stack) {
    CombSort(run, first, last);
    return;
  }
  uint32_t depth = 0;
  stack[depth++] = static_cast<int32_t>(last + 1);
  int64_t lo = first;
  int64_t hi_end = last + 1;
  for (;;) {
    const int64_t size = hi_end - lo;
    if (size > 2) {
      const int64_t pivot = Partition(run, lo, hi_end - 1);
      if (pivot < 0) return;
      if (depth == capacity) {
        CombSort(run, first, last);
        return;
      }
      stack[depth++] = static_cast<int32_t>(pivot);
      hi_end = pivot;
      continue;
    }
    if (size == 2 && CompareElements(run, lo, lo + 1) > 0) SwapElements(run, lo, lo + 1);
    if (run.refused) return;
    lo = int64_t{stack[--depth]} + 1;
    if (depth == 0) return;
    hi_end = stack[depth - 1];
  }
}

// Equal keys mean equal elements when the key is the whole element and compares its bytes
// exactly, or as one number: then every correct sort leaves the same contents in the array,
// whichever way it orders ties.
bool TiesAreIdentical(const SortKey& key, uint32_t element_size) {
  return key.offset == 0 && key.length == element_size && key.kind != KeyKind::FoldedText;
}

// Where element index is reached now, through window 0 in expanded memory; null when the
// mapping was refused.
char* ReachOne(SortRun& run, int64_t index) {
  const ElementPlace place = Locate(run, index);
  if (run.slot->Kind == kArrayConventional) {
    return run.slot->Block.get() + size_t{place.page} * kConventionalPageBytes + place.offset;
  }
  char* page = ShowInWindow(run, 0, place.page);
  return page ? page + place.offset : nullptr;
}

constexpr size_t kLeadingBytes = 16;

struct Leading {
  uint64_t high;
  uint64_t low;
  uint32_t place;
};

bool SameLeadingBytes(const Leading& a, const Leading& b) {
  return a.high == b.high && a.low == b.low;
}

// Calls visit(i, element) for the elements first to first + count - 1 in order, a page at a
// time: one mapping and one division per page instead of per element. False when a mapping
// was refused.
template <typename Visit>
bool VisitInOrder(SortRun& run, int64_t first, size_t count, Visit visit) {
  const ArraySlot& slot = *run.slot;
  size_t i = 0;
  while (i < count) {
    const ElementPlace place = Locate(run, first + static_cast<int64_t>(i));
    char* page = slot.Kind == kArrayConventional
                     ? slot.Block.get() + size_t{place.page} * kConventionalPageBytes
                     : ShowInWindow(run, 0, place.page);
    if (!page) return false;
    const size_t on_page = slot.ElementsPerPage - place.offset / slot.ElementSize;
    const size_t end = std::min(count, i + on_page);
    for (const char* element = page + place.offset; i < end; ++i, element += slot.ElementSize) {
      visit(i, element);
    }
  }
  return true;
}

// Orders a run of lines alike in their leading bytes by the rest of their bytes, which are
// fetched for the run alone; tails and ranks have room for the longest run (ranks twice over).
// False when a mapping was refused.
bool OrderRunByTails(SortRun& run, int64_t first, Leading* lines, size_t count, size_t rest,
                     char* tails, uint32_t* ranks) {
  for (size_t k = 0; k < count; ++k) {
    const char* element = ReachOne(run, first + lines[k].place);
    if (!element) return false;
    std::memcpy(tails + k * rest, element + kLeadingBytes, rest);
    ranks[k] = static_cast<uint32_t>(k);
  }
  std::sort(ranks, ranks + count, [&](uint32_t a, uint32_t b) {
    return std::memcmp(tails + a * rest, tails + b * rest, rest) < 0;
  });
  uint32_t* places = ranks + count;
  for (size_t k = 0; k < count; ++k) places[k] = lines[ranks[k]].place;
  for (size_t k = 0; k < count; ++k) lines[k].place = places[k];
  return true;
}

// The index of names: its lines alone, compared byte by byte. Each line's first 16 bytes are
// held as two numbers beside its place, so that most comparisons are two compares of numbers
// in one small array; the lines of a run alike in all 16 are then ordered by the rest of their
// bytes, fetched for that run alone. Fills order with the places in sorted order; false when
// the memory cannot be had. Measured against a plain std::sort of copied lines: the whole
// report of the generated 32k founder takes 101.7 M instructions with it and 111.5 M without
// (the well-connected man 134.3 M and 149.1 M), so it stays.
bool SortByLeadingBytes(SortRun& run, int64_t first, size_t count, size_t deciding,
                        uint32_t* order) {
  const size_t rest = deciding > kLeadingBytes ? deciding - kLeadingBytes : 0;
  const PopulatedMemory scratch(count * sizeof(Leading));
  if (!scratch.data()) return false;
  Leading* leading = reinterpret_cast<Leading*>(scratch.data());
  const size_t leading_bytes = std::min(deciding, kLeadingBytes);
  const bool visited = VisitInOrder(run, first, count, [&](size_t i, const char* element) {
    // Bytes past the deciding ones are alike in every element, so zeros stand in for them.
    unsigned char bytes[kLeadingBytes] = {};
    std::memcpy(bytes, element, leading_bytes);
    uint64_t high;
    uint64_t low;
    std::memcpy(&high, bytes, 8);
    std::memcpy(&low, bytes + 8, 8);
    // In big-endian order a number compares as the bytes do.
    leading[i] = {__builtin_bswap64(high), __builtin_bswap64(low), static_cast<uint32_t>(i)};
  });
  if (!visited) return true;
  std::sort(leading, leading + count, [](const Leading& a, const Leading& b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
  });
  if (rest > 0) {
    size_t longest = 1;
    for (size_t i = 0, j = 1; j <= count; ++j) {
      if (j == count || !SameLeadingBytes(leading[i], leading[j])) {
        longest = std::max(longest, j - i);
        i = j;
      }
    }
    if (longest > 1) {
      std::unique_ptr<char[]> tails(new (std::nothrow) char[longest * rest]);
      std::unique_ptr<uint32_t[]> ranks(new (std::nothrow) uint32_t[2 * longest]);
      if (!tails || !ranks) return false;
      for (size_t i = 0, j = 1; j <= count; ++j) {
        if (j < count && SameLeadingBytes(leading[i], leading[j])) continue;
        if (j - i > 1 && !OrderRunByTails(run, first, leading + i, j - i, rest, tails.get(),
                                          ranks.get())) {
          return true;
        }
        i = j;
      }
    }
  }
  for (size_t i = 0; i < count; ++i) order[i] = leading[i].place;
  return true;
}

// The standard sort, several times faster than the quicksort: it orders a copy of the
// elements, then the array is brought into that order by swaps, so that a mapping refused on
// the way still leaves every element in the array. Bytes at the end that every element has
// alike cannot decide a comparison and stay out of the copy (the index of names pads its lines
// with blanks to 79 and ends them with a zero byte). False, with nothing done, when the memory
// for the copy cannot be had.
bool SortThroughCopy(SortRun& run, int64_t first, int64_t last) {
  const auto count = static_cast<size_t>(last - first + 1);
  const size_t size = run.slot->ElementSize;
  std::unique_ptr<char[]> reference(new (std::nothrow) char[size]);
  std::unique_ptr<uint32_t[]> order(new (std::nothrow) uint32_t[count]);
  if (!reference || !order) return false;
  // A number is compared whole.
  const bool text = run.key.kind == KeyKind::ExactText;
  size_t deciding = text ? 0 : size;
  const bool visited = !text || VisitInOrder(run, first, count, [&](size_t i, const char* element) {
    if (i == 0) std::memcpy(reference.get(), element, size);
    if (std::memcmp(element + deciding, reference.get() + deciding, size - deciding) == 0) return;
    size_t end = size;
    while (element[end - 1] == reference[end - 1]) --end;
    deciding = end;
  });
  if (!visited) return true;
  // All alike: any order is the order.
  if (deciding == 0) return true;
  if (text && !run.key.descending) {
    if (!SortByLeadingBytes(run, first, count, deciding, order.get())) return false;
    if (run.refused) return true;
  } else {
    std::unique_ptr<char[]> copy(new (std::nothrow) char[count * deciding]);
    if (!copy) return false;
    for (size_t i = 0; i < count; ++i) {
      const char* element = ReachOne(run, first + static_cast<int64_t>(i));
      if (!element) return true;
      std::memcpy(copy.get() + i * deciding, element, deciding);
      order[i] = static_cast<uint32_t>(i);
    }
    const char* elements = copy.get();
    SortKey key = run.key;
    key.length = static_cast<uint32_t>(deciding);
    std::sort(order.get(), order.get() + count, [&](uint32_t a, uint32_t b) {
      return CompareKeys(key, elements + a * deciding, elements + b * deciding) < 0;
    });
  }
  // Swapped in position order, so that window 0 moves from page to page only once.
  // at[p]: the element of the input that now stands at position p; where[e]: where element e
  // of the input now stands.
  std::unique_ptr<uint32_t[]> at(new (std::nothrow) uint32_t[count]);
  std::unique_ptr<uint32_t[]> where(new (std::nothrow) uint32_t[count]);
  if (!at || !where) return false;
  for (size_t i = 0; i < count; ++i) at[i] = where[i] = static_cast<uint32_t>(i);
  for (size_t p = 0; p < count; ++p) {
    const uint32_t wanted = order[p];
    const uint32_t from = where[wanted];
    if (from == p) continue;
    SwapElements(run, first + static_cast<int64_t>(p), first + from);
    if (run.refused) return true;
    const uint32_t displaced = at[p];
    at[p] = wanted;
    where[wanted] = static_cast<uint32_t>(p);
    at[from] = displaced;
    where[displaced] = from;
  }
  return true;
}

// The key the block asks for, or false when it does not fit the element.
bool ChooseKey(const SupportBlock& block, uint32_t element_size, SortKey& key) {
  key.offset = block.KindOrKeyPosition >= 1 ? uint32_t(block.KindOrKeyPosition - 1) : 0;
  key.length = static_cast<uint16_t>(block.KeyLength);
  key.descending = block.Descending != 0;
  if (block.KeyType == 2) {
    key.kind = block.CaseExact != 0 ? KeyKind::ExactText : KeyKind::FoldedText;
    if (key.length == 0) key.length = element_size > key.offset ? element_size - key.offset : 0;
    return key.length >= 1 && key.offset + key.length <= element_size;
  }
  if (key.length == 0) key.length = element_size;
  // A numeric key must lie inside the element as well, or the sort would read past it.
  if (key.offset + key.length > element_size) return false;
  if (block.KeyType == 1) {
    key.kind = KeyKind::Float;
    return key.length == 4 || key.length == 8;
  }
  key.kind = KeyKind::Integer;
  return key.length == 2 || key.length == 4 || key.length == 8;
}

}  // namespace

int16_t ArraySort(const SupportBlock& block) {
  SortRun run;
  run.slot = FindArraySlot(block.Handle);
  if (!run.slot || !ChooseKey(block, run.slot->ElementSize, run.key)) return -1;
  run.page_reciprocal = PageReciprocal(run.slot->ElementsPerPage);
  const int64_t count = run.slot->ElementCount;
  const int64_t first = std::max<int64_t>(block.CountOrFirst, 0);
  const int64_t last = std::min<int64_t>(block.LastIndex, count - 1);
  if (last < first) return -4;
  if (last == first) return 0;
  if (!TiesAreIdentical(run.key, run.slot->ElementSize) || !SortThroughCopy(run, first, last)) {
    QuickSort(run, first, last);
  }
  return run.refused ? -3 : 0;
}

}  // namespace kr
