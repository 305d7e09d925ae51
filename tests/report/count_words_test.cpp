/*
 * Checks number wording at three levels, single groups below a thousand, whole amounts and removal
 * counts, together with the parser that reads 16-bit integers from text. Strings are compared
 * exactly, including the trailing blank after an even hundred, which becomes a double blank once
 * more text follows.
 */
#include "report/count_words.h"

#include <gtest/gtest.h>

#include <string>

namespace kr {
namespace {

struct WordCase {
  std::string input;
  std::string expected;
};

TEST(NumberWordsTest, SpellsAmountsInChequeForm) {
  // Cents are cut, not rounded, so 12.345 gives thirty-four. A whole part of zero voids the amount
  // even with cents, as in 0.50, and an exponent is applied first: 1.5E-01 is void too.
  const WordCase cases[] = {
      {"3", "Three and NO/100"},
      {" 21", "Twenty-one and NO/100"},
      {"100", "One hundred  and NO/100"},
      {"1000", "One thousand and NO/100"},
      {"1234.5", "One thousand two hundred thirty-four and fifty/100"},
      {"12.345", "Twelve and thirty-four/100"},
      {"40000", "Forty thousand and NO/100"},
      {"0", "Void Void Void Void"},
      {"0.50", "Void Void Void Void"},
      {"", "Void Void Void Void"},
      {"1.5E+03", "One thousand five hundred  and NO/100"},
      {"2.5E+00", "Two and fifty/100"},
      {"1.5E-01", "Void Void Void Void"},
      {"7E+01", "Seventy and NO/100"},
      {"\t 20 \t", "Twenty and NO/100"},
      {"1000000", "One million and NO/100"},
      {"2000000001", "Two billion one and NO/100"},
      {"999999999999999", "Nine hundred ninety-nine nine hundred ninety-nine billion "
                          "nine hundred ninety-nine million nine hundred ninety-nine "
                          "thousand nine hundred ninety-nine and NO/100"},
      {"5.07", "Five and seven/100"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberWords(c.input), c.expected) << "input \"" << c.input << "\"";
  }
}

TEST(CountWordTest, SpellsRemovalCounts) {
  const std::pair<int16_t, std::string> cases[] = {
      {0, "No Times"},          {1, "Once"},
      {2, "Twice"},             {3, "Three Times"},
      {20, "Twenty Times"},     {21, "Twenty-one Times"},
      {45, "Forty-five Times"}, {100, "One hundred  Times"},
      {32767, "Thirty-two thousand seven hundred sixty-seven Times"},
  };
  for (const auto& [count, expected] : cases) {
    EXPECT_EQ(CountWord(count), expected) << "count " << count;
  }
  // No defined wording, but never a fault.
  EXPECT_FALSE(CountWord(-5).empty());
  // The lowest 16-bit value has no positive counterpart in that type, so it is tried apart from
  // -5.
  EXPECT_FALSE(CountWord(-32768).empty());
}

TEST(GroupWordsTest, SpellsOneGroup) {
  // Only 1 to 999 have words; anything outside gives an empty string.
  const std::pair<int, std::string> cases[] = {
      {1, "one"},         {20, "twenty"},   {21, "twenty-one"},   {90, "ninety"},
      {100, "one hundred "}, {119, "one hundred nineteen"}, {999, "nine hundred ninety-nine"},
      {0, ""},            {1000, ""},       {-3, ""},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(GroupWords(value), expected) << "value " << value;
  }
}

TEST(IntegerOfTextTest, ReadsSignedDigitsWithinSixteenBits) {
  // Blanks may precede or follow the sign, but a blank after a digit ends the number. Commas are
  // skipped only once a digit has been read, and values outside the range give 0 rather than the
  // nearest limit.
  const std::pair<std::string, int16_t> cases[] = {
      {"123", 123},     {"  \t42", 42},   {"-17", -17},     {"+8", 8},
      {"- 5", -5},      {"+-5", 0},       {"1,234", 1234},  {",5", 0},
      {"12a3", 12},     {"1 2", 1},       {"32767", 32767}, {"32768", 0},
      {"-32768", -32768}, {"-32769", 0},  {"99999999999999999999", 0},
      {"", 0},          {"abc", 0},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(IntegerOfText(text), expected) << "text \"" << text << "\"";
  }
}

}  // namespace
}  // namespace kr
