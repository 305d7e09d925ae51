#include "common/colliding_xrefs.h"

#include <cstdint>
#include <cstring>
#include <functional>

namespace kr::test {

// The library's hash multiplies and shifts 8-byte blocks under a fixed seed, so the second block
// can be solved for from the first to reach one value after both.
std::vector<std::string> XrefsOfOneStandardHash(size_t count) {
  constexpr uint64_t kMul = (uint64_t{0xc6a4a793} << 32) + 0x5bd1e995;
  constexpr uint64_t kSeed = 0xc70f6907;
  constexpr size_t kLength = 17;
  constexpr uint64_t kAfterTwoBlocks = 0x123456789abcdef1;
  uint64_t inverse = kMul;
  for (int i = 0; i < 6; ++i) inverse *= 2 - kMul * inverse;
  const auto shift_mix = [](uint64_t v) { return v ^ (v >> 47); };
  const uint64_t start = kSeed ^ (kLength * kMul);
  std::vector<std::string> xrefs;
  for (uint64_t counter = 0; xrefs.size() < count; ++counter) {
    char first[8] = {'@'};
    uint64_t digits = counter;
    for (int i = 1; i < 8; ++i, digits /= 42) first[i] = static_cast<char>('0' + digits % 42);
    uint64_t block = 0;
    std::memcpy(&block, first, 8);
    const uint64_t after_first = (start ^ (shift_mix(block * kMul) * kMul)) * kMul;
    const uint64_t second_block = shift_mix((kAfterTwoBlocks ^ after_first) * inverse) * inverse;
    char second[8];
    std::memcpy(second, &second_block, 8);
    bool printable = true;
    for (char c : second) printable = printable && c > ' ' && c < 0x7f && c != '@';
    if (!printable) continue;
    xrefs.push_back(std::string(first, 8) + std::string(second, 8) + "@");
  }
  const std::hash<std::string> standard;
  for (const std::string& xref : xrefs) {
    if (standard(xref) != standard(xrefs.front())) return {};
  }
  return xrefs;
}

}  // namespace kr::test
