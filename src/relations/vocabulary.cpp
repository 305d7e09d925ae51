#include "relations/vocabulary.h"

#include <fmt/format.h>

#include <limits>
#include <string_view>

#include "relations/count_words.h"

namespace kr {
namespace {

// Has to stay one below the size of WordTable, since the lookups below index the table with
// anything up to this value.
constexpr int32_t kLastTableEntry = 80;

std::string OrdinalWords(int32_t n);

WordTable FillGenerationNames() {
  WordTable names;
  constexpr std::array<std::string_view, 22> kGrand = {
      "Grand",
      "Great Grand",
      "Second Great Grand",
      "Third Great Grand",
      "Fourth Great Grand",
      "Fifth Great Grand",
      "Sixth Great Grand",
      "Seventh Great Grand",
      "Eighth Great Grand",
      "Ninth Great Grand",
      "Tenth Great Grand",
      "Eleventh Great Grand",
      "Twelvth Great Grand",
      "Thirteenth Great Grand",
      "Fourteenth Great Grand",
      "Fifteenth Great Grand",
      "Sixteenth Great Grand",
      "Seventeenth Great Grand",
      "Eighteenth Great Grand",
      "Ninteenth Great Grand",
      "Twentieth Great Grand",
      "Twenty-First Great Grand",
  };
  for (size_t i = 0; i < kGrand.size(); ++i) names[i + 2] = kGrand[i];
  for (size_t i = 4; i <= 11; ++i) {
    names[i + 20] = "Twenty-" + names[i];
    names[i + 30] = "Thirty-" + names[i];
    names[i + 40] = "Forty-" + names[i];
  }
  names[32] = "Thirtith Great Grand";
  names[33] = "Thirty-First Great Grand";
  names[42] = "Fortith Great Grand";
  names[43] = "Forty-First Great Grand";
  // Past the fiftieth the generations go on by the same rule, "Fiftieth Great Grand" on: a
  // line of descent that long is real in trees of nobility, and an empty word would title
  // those ancestors plain parents.
  for (int32_t n = 52; n <= kLastTableEntry; ++n) {
    names[n] = OrdinalWords(n - 2) + " Great Grand";
  }
  return names;
}

// 1 to 999 in the words the ordinals are made of: "One Hundred Twenty-Three".
std::string CardinalBelowThousand(int32_t n) {
  constexpr std::array<std::string_view, 20> kUnits = {
      "",      "One",     "Two",       "Three",    "Four",     "Five",    "Six",
      "Seven", "Eight",   "Nine",      "Ten",      "Eleven",   "Twelve",  "Thirteen",
      "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
  constexpr std::array<std::string_view, 10> kTens = {"",      "",      "Twenty",  "Thirty",
                                                      "Forty", "Fifty", "Sixty",   "Seventy",
                                                      "Eighty", "Ninety"};
  std::string words;
  if (n >= 100) {
    words = std::string(kUnits[n / 100]) + " Hundred";
    n %= 100;
    if (n > 0) words += ' ';
  }
  if (n >= 20) {
    words += kTens[n / 10];
    if (n % 10 != 0) words += "-" + std::string(kUnits[n % 10]);
  } else {
    words += kUnits[n];
  }
  return words;
}

std::string CardinalWords(int32_t n) {
  constexpr std::array<std::pair<int32_t, std::string_view>, 3> kScales = {
      {{1000000000, " Billion"}, {1000000, " Million"}, {1000, " Thousand"}}};
  std::string words;
  for (const auto& [scale, name] : kScales) {
    if (n < scale) continue;
    if (!words.empty()) words += ' ';
    words += CardinalBelowThousand(n / scale) + std::string(name);
    n %= scale;
  }
  if (n > 0) {
    if (!words.empty()) words += ' ';
    words += CardinalBelowThousand(n);
  }
  return words;
}

WordTable FillOrdinalNames() {
  WordTable names;
  constexpr std::array<std::string_view, 20> kFirstTwenty = {
      "First",     "Second",      "Third",      "Fourth",     "Fifth",
      "Sixth",     "Seventh",     "Eighth",     "Ninth",      "Tenth",
      "Eleventh",  "Twelvth",     "Thirteenth", "Fourteenth", "Fifteenth",
      "Sixteenth", "Seventeenth", "Eighteenth", "Ninteenth",  "Twentieth",
  };
  for (size_t i = 0; i < kFirstTwenty.size(); ++i) names[i + 1] = kFirstTwenty[i];
  constexpr std::array<std::string_view, 6> kTens = {"Thirtieth", "Fortieth",   "Fiftieth",
                                                     "Sixtieth",  "Seventieth", "Eightieth"};
  constexpr std::array<std::string_view, 6> kTensPrefix = {"Twenty-", "Thirty-", "Forty-",
                                                           "Fifty-",  "Sixty-",  "Seventy-"};
  for (size_t t = 0; t < kTens.size(); ++t) names[30 + 10 * t] = kTens[t];
  for (size_t t = 0; t < kTensPrefix.size(); ++t) {
    // Reads entries 1 to 9, so the first twenty must be filled before this; t = 0 and n = 1 gives
    // entry 21, "Twenty-First".
    for (size_t n = 1; n <= 9; ++n) names[20 + 10 * t + n] = std::string(kTensPrefix[t]) + names[n];
  }
  return names;
}

// Any ordinal in words, by the rule of the table: its own words up to 80, then the tens as the
// table writes them ("Eighty-First", "Ninetieth"), and past 100 the hundreds, thousands and
// millions before them ("One Hundred Twenty-Third", "Two Thousandth").
std::string OrdinalWords(int32_t n) {
  if (n <= kLastTableEntry) return OrdinalNames()[n];
  const int32_t rest = n % 100;
  const int32_t head = n - rest;
  if (head == 0) {
    const std::string tens = rest >= 90 ? "Ninety" : "Eighty";
    if (rest % 10 == 0) return rest == 90 ? "Ninetieth" : "Eightieth";
    return tens + "-" + OrdinalNames()[rest % 10];
  }
  if (rest == 0) return CardinalWords(head) + "th";
  return CardinalWords(head) + " " + OrdinalWords(rest);
}

// "Once", "Twice", "Three Times", ...
std::string RemovalWords(int32_t times) {
  // CountWord is given 16 bits, so a larger count is written in digits before the cast could
  // change its value.
  if (times > std::numeric_limits<int16_t>::max()) return fmt::format("{} Times", times);
  return CountWord(static_cast<int16_t>(times));
}

// Titles with a blank after the generation word would begin with that blank wherever the word is
// empty.
std::string TrimLeadingBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

SectionWords SameCodeForBoth(std::string title, std::string code) {
  return {std::move(title), code, code};
}

}  // namespace

const WordTable& GenerationNames() {
  static const WordTable names = FillGenerationNames();
  return names;
}

const WordTable& OrdinalNames() {
  static const WordTable names = FillOrdinalNames();
  return names;
}

std::string GenerationWord(int32_t n) {
  if (n < 0) return {};
  if (n <= kLastTableEntry) return GenerationNames()[n];
  return OrdinalWords(n - 2) + " Great Grand";
}

std::string OrdinalWord(int32_t n) {
  if (n < 0) return {};
  return OrdinalWords(n);
}

std::string GenerationPrefix(int32_t n) {
  if (n <= 1) return {};
  if (n == 2) return "g";
  if (n == 3) return "gg";
  return fmt::format("{}gg", n - 2);
}

SectionWords NameSpouseSection(int32_t n) {
  // The first generation's spouses are the starting person's own; from 2 on they married the
  // children of generation n - 1, so n = 3 gives "GrandChildren in-law" with "gsil" and "gdil".
  if (n <= 1) return {"Spouse(s)", "h", "w"};
  const std::string prefix = GenerationPrefix(n - 1);
  return {GenerationWord(n - 1) + "Children in-law", prefix + "sil", prefix + "dil"};
}

SectionWords NameChildrenSection(int32_t n) {
  const std::string prefix = GenerationPrefix(n);
  return {GenerationWord(n) + "Children", prefix + "s", prefix + "d"};
}

SectionWords NameStepChildrenSection(int32_t n) {
  const std::string prefix = GenerationPrefix(n);
  return {"Step-" + GenerationWord(n) + "Children", prefix + "ss", prefix + "sd"};
}

SectionWords NameParentsSection(int32_t n) {
  const std::string prefix = GenerationPrefix(n);
  return {GenerationWord(n) + "Parents", prefix + "f", prefix + "m"};
}

SectionWords NameStepParentsSection(int32_t n) {
  const std::string prefix = GenerationPrefix(n);
  return {TrimLeadingBlanks(GenerationWord(n) + " Step-Parents"), prefix + "sf", prefix + "sm"};
}

SectionWords NameFullSiblingsSection(int32_t n) {
  if (n <= 1) return {"Siblings", "b", "s"};
  // Siblings found at ancestor generation 2 are children of the grandparents, hence plain aunts
  // and uncles, so the word comes from n - 1: n = 3 gives "Grand Aunts and Uncles" with "gu" and
  // "ga".
  const std::string prefix = GenerationPrefix(n - 1);
  return {TrimLeadingBlanks(GenerationWord(n - 1) + " Aunts and Uncles"), prefix + "u",
          prefix + "a"};
}

SectionWords NameHalfSiblingsSection(int32_t n) {
  if (n <= 1) return {"Half-Siblings", "hb", "hs"};
  const std::string prefix = GenerationPrefix(n - 1);
  return {TrimLeadingBlanks(GenerationWord(n - 1) + " Half-Aunts and Uncles"), prefix + "hu",
          prefix + "ha"};
}

SectionWords NameStepSiblingsSection(int32_t n) {
  if (n <= 1) return {"Step-Siblings", "sb", "ss"};
  const std::string prefix = GenerationPrefix(n - 1);
  return {TrimLeadingBlanks(GenerationWord(n - 1) + " Step-Aunts and Uncles"), prefix + "su",
          prefix + "sa"};
}

// n must be the generation the group was named for, as it alone decides between the two forms: "b"
// becomes "bil" at 1, "u" becomes "u(m)" above.
SectionWords NameGroupSpouseSection(const SectionWords& group, int32_t n) {
  if (n <= 1) return {group.title + "-in-law", group.male_code + "il", group.female_code + "il"};
  return {group.title + " by marriage", group.male_code + "(m)", group.female_code + "(m)"};
}

SectionWords NameDescendantLevel(int32_t n, int32_t k) {
  if (n <= 1) {
    if (k <= 1) return SameCodeForBoth("Nieces and Nephews", " n");
    return SameCodeForBoth(GenerationWord(k) + " Nieces and Nephews", GenerationPrefix(k) + "n");
  }
  const int32_t aunt_distance = n - 1;
  if (k == aunt_distance) {
    return SameCodeForBoth(OrdinalWord(k) + " Cousins", fmt::format("{}c", k));
  }
  // The shorter distance to the common ancestors sets the degree and the difference sets the
  // removal. With n = 4 the aunt distance is 3, so k = 1 gives "First Cousins Twice Removed",
  // "1c2r". Equal distances have returned above, so the removal is at least 1 here.
  const int32_t degree = k < aunt_distance ? k : aunt_distance;
  const int32_t removal = k < aunt_distance ? aunt_distance - k : k - aunt_distance;
  return SameCodeForBoth(OrdinalWord(degree) + " Cousins " + RemovalWords(removal) + " Removed",
                         fmt::format("{}c{}r", degree, removal));
}

SectionWords NameLevelSpouseSection(const SectionWords& level) {
  return {level.title + " by marriage", level.male_code + "(m)", level.female_code + "(m)"};
}

}  // namespace kr
