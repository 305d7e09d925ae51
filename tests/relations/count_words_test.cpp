#include "relations/count_words.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace kr {
namespace {

// The words come from the number written out as on a cheque and cut after the units, so the
// cases walk every part of that form a count can reach: the words to twenty, the tens with and
// without a hyphen, the hundreds (whose own blank stays), the thousands, and 16-bit ends.
TEST(CountWordTest, SpellsRemovalCounts) {
  const std::pair<int16_t, std::string> cases[] = {
      {0, "No Times"},
      {1, "Once"},
      {2, "Twice"},
      {3, "Three Times"},
      {13, "Thirteen Times"},
      {20, "Twenty Times"},
      {21, "Twenty-one Times"},
      {45, "Forty-five Times"},
      {90, "Ninety Times"},
      {100, "One hundred  Times"},
      {119, "One hundred nineteen Times"},
      {999, "Nine hundred ninety-nine Times"},
      {1000, "One thousand Times"},
      {1001, "One thousand one Times"},
      {1234, "One thousand two hundred thirty-four Times"},
      {20000, "Twenty thousand Times"},
      {32767, "Thirty-two thousand seven hundred sixty-seven Times"},
  };
  for (const auto& [count, expected] : cases) {
    EXPECT_EQ(CountWord(count), expected) << "count " << count;
  }
  // No defined wording, but never a fault.
  EXPECT_FALSE(CountWord(-5).empty());
  EXPECT_FALSE(CountWord(-32768).empty());
}

}  // namespace
}  // namespace kr
