// Texts a file can choose so that they all share one fixed hash spread over a table of the keyed
// hash, as they must for a crafted file not to make every look-up a search of them all.
#include "platform/text_hash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace kr {
namespace {

// xrefs of 17 bytes, "@", 15 of the letters GEDCOM allows and "@", that share one value of the
// standard library's string hash (a multiply-and-shift hash of 8-byte blocks under a fixed
// seed): the second block is solved for from the first. Empty where the library hashes
// otherwise.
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

TEST(TextHashTest, TextsOfOneFixedHashSpreadOverAKeyedTable) {
  const std::vector<std::string> xrefs = XrefsOfOneStandardHash(64);
  if (xrefs.empty()) GTEST_SKIP() << "this standard library's string hash is another";

  std::unordered_map<std::string, int, std::hash<std::string>> fixed;
  std::unordered_map<std::string, int, KeyedTextHash> keyed;
  for (const std::string& xref : xrefs) {
    fixed.emplace(xref, 0);
    keyed.emplace(xref, 0);
  }
  // The fault, shown: with the fixed hash they all share one bucket.
  EXPECT_EQ(fixed.bucket_size(fixed.bucket(xrefs.front())), xrefs.size());
  size_t fullest = 0;
  for (size_t b = 0; b < keyed.bucket_count(); ++b) fullest = std::max(fullest, keyed.bucket_size(b));
  EXPECT_LE(fullest, 8u);

  // Each table draws its own key, so what collides in one is no guide to another.
  std::set<size_t> values;
  const KeyedTextHash one, other;
  for (const std::string& xref : xrefs) values.insert(one(xref));
  EXPECT_EQ(values.size(), xrefs.size());
  EXPECT_NE(one(xrefs.front()), other(xrefs.front()));
}

}  // namespace
}  // namespace kr
