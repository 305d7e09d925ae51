// Texts a file can choose so that they all share one fixed hash spread over a table of the keyed
// hash, as they must for a crafted file not to make every look-up a search of them all.
#include "platform/text_hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/colliding_xrefs.h"

namespace kr {
namespace {

TEST(TextHashTest, TextsOfOneFixedHashSpreadOverAKeyedTable) {
  const std::vector<std::string> xrefs = test::XrefsOfOneStandardHash(64);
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
  for (size_t b = 0; b < keyed.bucket_count(); ++b) {
    fullest = std::max(fullest, keyed.bucket_size(b));
  }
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
