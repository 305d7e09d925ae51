#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "support/name_array.h"
#include "support/name_array_fixture.h"

namespace kr {
namespace {

using test::Contents;
using test::CreateArray;
using test::CreateHolding;
using test::Element;
using test::kConventional;
using test::kExpanded;
using test::NameArrayTest;
using test::SortArray;
using Elements = std::vector<std::vector<char>>;

// Asks for an ascending sort on exact text from the first byte, as key positions count from 1.
// Both first and last are inclusive. KeyLength and Descending keep the defaults of the block.
SupportBlock SortOf(int16_t handle, int32_t first, int32_t last) {
  SupportBlock block;
  block.Handle = handle;
  block.CountOrFirst = first;
  block.LastIndex = last;
  block.KindOrKeyPosition = 1;
  block.KeyType = 2;
  block.CaseExact = 1;
  return block;
}

// Size must be at least sizeof(Number), because the copy writes that many bytes whatever the
// vector holds; bytes behind the number stay zero.
template <typename Number>
std::vector<char> NumberElement(Number value, size_t size = sizeof(Number)) {
  std::vector<char> element(size, 0);
  std::memcpy(element.data(), &value, sizeof value);
  return element;
}

// Copies the bytes out instead of casting the pointer, since a char buffer need not be aligned for
// Number. Each element must hold at least sizeof(Number) bytes.
template <typename Number>
std::vector<Number> NumbersOf(const Elements& elements) {
  std::vector<Number> numbers;
  for (const std::vector<char>& element : elements) {
    Number value;
    std::memcpy(&value, element.data(), sizeof value);
    numbers.push_back(value);
  }
  return numbers;
}

std::string FirstLetters(const Elements& elements) {
  std::string letters;
  for (const std::vector<char>& element : elements) letters += element[0];
  return letters;
}

TEST_F(NameArrayTest, SortRangesAreCheckedAndCut) {
  const Elements input = {Element("d"), Element("c"), Element("b"), Element("a"),
                          Element("f"), Element("e"), Element("h"), Element("g")};
  const int16_t handle = CreateHolding(kConventional, input);
  EXPECT_EQ(ArraySort(SortOf(handle, 3, 3)), 0);
  // A range that is reversed, or that starts behind the last element, gives -4 and moves nothing,
  // unlike the range of one element above, which succeeds.
  EXPECT_EQ(ArraySort(SortOf(handle, 5, 4)), -4);
  EXPECT_EQ(ArraySort(SortOf(handle, 20, 30)), -4);
  EXPECT_EQ(Contents(handle, 8), input);
  // The last index is cut to 7, so only f, e, h, g are sorted and the first four letters stay
  // "dcba".
  EXPECT_EQ(ArraySort(SortOf(handle, 4, 1000)), 0);
  EXPECT_EQ(FirstLetters(Contents(handle, 8)), "dcbaefgh");
  // The first index is cut to 0, so d, c, b become b, c, d while the a at index 3 stays where it
  // is.
  EXPECT_EQ(ArraySort(SortOf(handle, -7, 2)), 0);
  EXPECT_EQ(FirstLetters(Contents(handle, 8)), "bcdaefgh");
}

TEST_F(NameArrayTest, UnsuitableKeysAndHandlesAreRefused) {
  const int16_t handle = CreateHolding(kExpanded, {Element("b"), Element("a")});
  struct KeyCase {
    const char* what;
    int16_t type;
    int16_t position;
    int16_t length;
  };
  // Elements are 80 bytes and positions count from 1. Text of 2 bytes at position 80 would need
  // byte 81, an integer of 4 at 78 would also reach byte 81, and a float of 8 at 77 would reach
  // byte 84. A length of 0 means the rest of the element, which is 80 bytes for the float at
  // position 1 and no float width.
  const KeyCase refused[] = {
      {"text beyond the element", 2, 80, 2},
      {"text starting past the element", 2, 81, 0},
      {"float of 2 bytes", 1, 1, 2},
      {"float of the whole element", 1, 1, 0},
      {"integer of 3 bytes", 0, 1, 3},
      {"integer past the element's end", 7, 78, 4},
      {"float past the element's end", 1, 77, 8},
  };
  for (const KeyCase& c : refused) {
    SupportBlock block = SortOf(handle, 0, 1);
    block.KeyType = c.type;
    block.KindOrKeyPosition = c.position;
    block.KeyLength = c.length;
    EXPECT_EQ(ArraySort(block), -1) << c.what;
  }
  // Slot 1 with the wrong low byte; its true handle is 0x01FF. The next line uses a well-formed
  // handle whose slot holds no array.
  EXPECT_EQ(ArraySort(SortOf(int16_t{0x01FE}, 0, 1)), -1);
  EXPECT_EQ(ArraySort(SortOf(test::HandleOfSlot(2), 0, 1)), -1);
  EXPECT_EQ(FirstLetters(Contents(handle, 2)), "ba");

  // Position 80 still leaves one byte to compare, so it is the last position accepted for a text
  // key.
  SupportBlock last_byte = SortOf(handle, 0, 1);
  last_byte.KindOrKeyPosition = 80;
  EXPECT_EQ(ArraySort(last_byte), 0);
}

TEST_F(NameArrayTest, TextKeysCompareBytesOrFoldCapitals) {
  const Elements input = {Element("b"), Element("A"), Element("a"), Element("B")};
  for (int16_t kind : {kExpanded, kConventional}) {
    const int16_t exact = CreateHolding(kind, input);
    EXPECT_EQ(ArraySort(SortOf(exact, 0, 3)), 0);
    EXPECT_EQ(FirstLetters(Contents(exact, 4)), "ABab");

    const int16_t folded = CreateHolding(kind, input);
    SupportBlock block = SortOf(folded, 0, 3);
    block.CaseExact = 0;
    EXPECT_EQ(ArraySort(block), 0);
    std::string letters = FirstLetters(Contents(folded, 4));
    // Folded, A equals a and B equals b, so either letter of a pair may come first. Sorting each
    // pair by itself removes that freedom but still fails if a b stands before an a.
    std::sort(letters.begin(), letters.begin() + 2);
    std::sort(letters.begin() + 2, letters.end());
    EXPECT_EQ(letters, "AaBb");
  }
}

TEST_F(NameArrayTest, TextKeysReadOnlyTheirBytesAsUnsignedValues) {
  // Keys at position 3, two bytes long; byte 0xE9 sorts after every ASCII letter.
  const Elements input = {Element("1 zb"), Element("2 \xE9"), Element("3 za"), Element("4 Zz")};
  const int16_t handle = CreateHolding(kConventional, input);
  SupportBlock block = SortOf(handle, 0, 3);
  block.KindOrKeyPosition = 3;
  block.KeyLength = 1;
  block.CaseExact = 0;
  EXPECT_EQ(ArraySort(block), 0);
  std::string order = FirstLetters(Contents(handle, 4));
  // The key is the single byte at position 3. Folded, it is z in elements 1, 3 and 4, which may
  // therefore come in any order, while element 2 must be last. Read as a signed char, 0xE9 would
  // be -23 and put element 2 first.
  std::sort(order.begin(), order.begin() + 3);
  EXPECT_EQ(order, "1342");
}

// Whole-element numeric keys of the given type, sorted in descending order.
template <typename Number>
std::vector<Number> SortedDescending(int16_t kind, const std::vector<Number>& values,
                                     int16_t key_type) {
  Elements input;
  for (Number value : values) input.push_back(NumberElement(value));
  const int16_t handle = CreateHolding(kind, input);
  SupportBlock block = SortOf(handle, 0, static_cast<int32_t>(input.size()) - 1);
  block.KeyType = key_type;
  // Length 0 takes the whole element as the key, so the size of Number also decides the width that
  // the sort compares.
  block.KeyLength = 0;
  block.Descending = 1;
  EXPECT_EQ(ArraySort(block), 0);
  const Elements sorted = Contents(handle, static_cast<int32_t>(input.size()), sizeof(Number));
  // The numeric test calls this ten times, and there are nine slots, so without the release the
  // tenth creation would fail.
  ArrayRelease(handle);
  return NumbersOf<Number>(sorted);
}

TEST_F(NameArrayTest, NumericKeysSortByValueInEitherDirection) {
  for (int16_t kind : {kExpanded, kConventional}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(SortedDescending<int16_t>(kind, {-1, 5, 0}, 0), (std::vector<int16_t>{5, 0, -1}));
    // Key types 3 and -9 sort as integers just as 0 does. INT32_MIN is among the values because
    // comparing by subtraction would overflow on it.
    EXPECT_EQ(SortedDescending<int32_t>(kind, {-1, 5, INT32_MIN}, 3),
              (std::vector<int32_t>{5, -1, INT32_MIN}));
    EXPECT_EQ(SortedDescending<int64_t>(kind, {-1, INT64_MAX, 0}, -9),
              (std::vector<int64_t>{INT64_MAX, 0, -1}));
    // Two negative values catch a comparison of the raw bits as integers, which would place -0.5
    // below -2.5.
    EXPECT_EQ(SortedDescending<float>(kind, {-2.5f, -0.5f, 1.0f}, 1),
              (std::vector<float>{1.0f, -0.5f, -2.5f}));
    EXPECT_EQ(SortedDescending<double>(kind, {-2.5, -0.5, 1.0}, 1),
              (std::vector<double>{1.0, -0.5, -2.5}));
  }

  // Ascending, with the key in the middle of a larger element.
  const std::vector<double> values = {3.0, -1e300, 0.25, -7.5, 1e-300, -0.125, 42.0, -2.0};
  Elements input;
  for (double value : values) {
    // The number fills bytes 8 to 15 of the 24, which is key position 9 counted from 1. The x
    // bytes around it would spoil the order if the sort read from the wrong place.
    std::vector<char> element(24, 'x');
    std::memcpy(element.data() + 8, &value, sizeof value);
    input.push_back(element);
  }
  const int16_t handle = CreateHolding(kExpanded, input);
  SupportBlock block = SortOf(handle, 0, 7);
  block.KeyType = 1;
  block.KindOrKeyPosition = 9;
  block.KeyLength = 8;
  EXPECT_EQ(ArraySort(block), 0);
  std::vector<double> sorted;
  for (const std::vector<char>& element : Contents(handle, 8, 24)) {
    double value;
    std::memcpy(&value, element.data() + 8, sizeof value);
    sorted.push_back(value);
  }
  std::vector<double> expected = values;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
}

// Elements of 80 bytes with keys drawn from a small alphabet so that many are equal, and a
// serial number behind the key so that a lost or duplicated element shows.
Elements RandomElements(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> letter(0, 5);
  std::uniform_int_distribution<int> length(1, 6);
  Elements elements;
  for (size_t i = 0; i < count; ++i) {
    std::string key;
    for (int k = length(random); k > 0; --k) key += "aAbBz\xE9"[letter(random)];
    // Pads the key to exactly 20 bytes, so the serial number starts at byte 21 and stays out of
    // any key that ends by byte 20.
    key.resize(20, ' ');
    elements.push_back(Element(key + std::to_string(i)));
  }
  return elements;
}

// The fields go unchanged into the sort request. A position of 0 is expected to act like 1, and a
// length of 0 to reach to the end of the element.
struct RandomSortCase {
  const char* what;
  int16_t position;
  int16_t length;
  int16_t case_exact;
  int16_t descending;
};

TEST_F(NameArrayTest, SortsAsTheStandardSortDoesInBothMemoryKinds) {
  const RandomSortCase cases[] = {
      {"whole element, exact", 1, 0, 1, 0},
      {"key of 20, folded", 0, 20, 0, 0},
      {"key from byte 2, descending", 2, 10, 1, 1},
      {"key of 3, folded, descending", 1, 3, 0, 1},
  };
  uint32_t seed = 1;
  for (const RandomSortCase& c : cases) {
    for (int16_t kind : {kExpanded, kConventional}) {
      for (bool comb_sort : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + (kind == kExpanded ? ", expanded" : ", conventional") +
                     (comb_sort ? ", comb sort" : ""));
        const Elements input = RandomElements(3000, seed++);
        const int16_t handle = CreateHolding(kind, input);
        SupportBlock block = SortOf(handle, 0, 2999);
        block.KindOrKeyPosition = c.position;
        block.KeyLength = c.length;
        block.CaseExact = c.case_exact;
        block.Descending = c.descending;
        ASSERT_EQ(SortArray(block, comb_sort), 0);
        const Elements sorted = Contents(handle, 3000);
        ArrayRelease(handle);

        const size_t offset = c.position > 0 ? c.position - 1 : 0;
        const size_t length = c.length > 0 ? c.length : 80 - offset;
        auto key_of = [&](const std::vector<char>& element) {
          std::string key(element.begin() + offset, element.begin() + offset + length);
          if (!c.case_exact) {
            for (char& ch : key) ch = (ch >= 'A' && ch <= 'Z') ? ch + 32 : ch;
          }
          return key;
        };
        std::vector<std::string> expected_keys;
        for (const std::vector<char>& element : input) expected_keys.push_back(key_of(element));
        std::sort(expected_keys.begin(), expected_keys.end(),
                  [&](const std::string& x, const std::string& y) {
                    const int order = std::memcmp(x.data(), y.data(), x.size());
                    return c.descending ? order > 0 : order < 0;
                  });
        for (size_t i = 0; i < sorted.size(); ++i) {
          ASSERT_EQ(key_of(sorted[i]), expected_keys[i]) << "at " << i;
        }
        Elements expected = input;
        Elements same_elements = sorted;
        std::sort(same_elements.begin(), same_elements.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(same_elements, expected);
      }
    }
  }
}

// Lines of an index of names, many of them the same line, many the same but for letter case,
// and some alike far past their first 16 bytes: whichever sort runs, the array ends with the
// same bytes as after the comb sort, the order every sort of the array must give.
TEST_F(NameArrayTest, AWholeElementKeyEndsInTheSameBytesWhicheverSortRuns) {
  const char* names[] = {"SMITH, John - s", "SMITH, John - s", "Smith, John - s", "SMITH, john - s",
                         "SMITH, John - b", "SMITH, John", "SMITHE, Ann - d", "\x82MILE, Eve - w",
                         "WARRINGTON-SMYTHE, Bartholomew - s", "WARRINGTON-SMYTHE, Bartholomew - b",
                         "WARRINGTON-SMYTHE, Bart - s", "WARRINGTON-SMYTHE"};
  std::mt19937 random(11);
  Elements input;
  for (int i = 0; i < 3000; ++i) input.push_back(Element(names[random() % std::size(names)]));
  for (int16_t kind : {kExpanded, kConventional}) {
    std::vector<Elements> results;
    for (bool comb_sort : {true, false}) {
      const int16_t handle = CreateHolding(kind, input);
      ASSERT_EQ(SortArray(SortOf(handle, 0, 2999), comb_sort), 0);
      results.push_back(Contents(handle, 3000));
      ArrayRelease(handle);
    }
    EXPECT_EQ(results[0], results[1]) << (kind == kExpanded ? "expanded" : "conventional");
  }
}

TEST_F(NameArrayTest, TheLastElementTakesPartInEitherSort) {
  for (bool comb_sort : {false, true}) {
    const Elements input = {Element("m"), Element("k"), Element("q"), Element("b"), Element("a")};
    const int16_t handle = CreateHolding(kExpanded, input);
    EXPECT_EQ(SortArray(SortOf(handle, 0, 4), comb_sort), 0);
    EXPECT_EQ(FirstLetters(Contents(handle, 5)), "abkmq") << comb_sort;
    ArrayRelease(handle);
  }
}

TEST_F(NameArrayTest, AllKeysEqualEndsAndKeepsEveryElement) {
  Elements input;
  for (int i = 0; i < 2000; ++i)
    input.push_back(Element("same key" + std::string(12, ' ') + std::to_string(i)));
  for (int16_t kind : {kExpanded, kConventional}) {
    const int16_t handle = CreateHolding(kind, input);
    SupportBlock block = SortOf(handle, 0, 1999);
    // "same key" and 12 blanks make 20 bytes, so the key ends just before the serial number and
    // all 2000 keys are equal, a case in which a careless partition may never finish.
    block.KeyLength = 20;
    ASSERT_EQ(ArraySort(block), 0);
    Elements sorted = Contents(handle, 2000);
    std::sort(sorted.begin(), sorted.end());
    Elements expected = input;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    ArrayRelease(handle);
  }
}

TEST_F(NameArrayTest, TheSortMapsAWindowPageOnlyWhenItsPageChanges) {
  const Elements input = RandomElements(204, 99);
  const int16_t handle = CreateHolding(kExpanded, input);
  // Set after the array is filled, since storing needs mappings too. The 204 elements take 16320
  // bytes and fit one page of 16384, so a second mapping during the sort would be needless and is
  // refused.
  RefuseExpandedMappingsAfter(1);
  EXPECT_EQ(ArraySort(SortOf(handle, 0, 203)), 0) << "one page needs one mapping";
  RefuseExpandedMappingsAfter(-1);
  Elements sorted = Contents(handle, 204);
  // The default comparison of vectors would use plain char, which ranks 0xE9 below the letters
  // where char is signed.
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return std::memcmp(a.data(), b.data(), a.size()) < 0;
  }));
}

TEST_F(NameArrayTest, ARefusedMappingEndsTheSortWithMinusThree) {
  const Elements input = RandomElements(2000, 7);
  for (bool comb_sort : {false, true}) {
    const int16_t handle = CreateHolding(kExpanded, input);
    RefuseExpandedMappingsAfter(50);
    EXPECT_EQ(SortArray(SortOf(handle, 0, 1999), comb_sort), -3);
    RefuseExpandedMappingsAfter(-1);
    Elements after = Contents(handle, 2000);
    std::sort(after.begin(), after.end());
    Elements expected = input;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected) << "a stopped sort loses no element";
    ArrayRelease(handle);
  }
}

TEST_F(NameArrayTest, AVeryLongRangeGoesStraightToTheCombSort) {
  // This is 262145 elements, one more than 2 to the power of 18. The test checks that the result
  // is in order; it does not observe which algorithm ran.
  const int32_t count = (1 << 18) + 1;
  SupportBlock block;
  block.ElementSize = 4;
  block.KindOrKeyPosition = kConventional;
  block.CountOrFirst = count;
  const char fill[4] = {};
  const int16_t handle = ArrayCreate(fill, block);
  ASSERT_GT(handle, 0);
  std::mt19937 random(5);
  std::vector<int32_t> values(count);
  for (int32_t i = 0; i < count; ++i) {
    // Raw 32-bit output turned into a signed number, so the keys include negative values.
    values[i] = static_cast<int32_t>(random());
    ASSERT_EQ(ArrayStore(handle, i, NumberElement(values[i])), 0);
  }
  SupportBlock sort = SortOf(handle, 0, count - 1);
  sort.KeyType = 0;
  sort.KeyLength = 0;
  ASSERT_EQ(ArraySort(sort), 0);
  std::sort(values.begin(), values.end());
  std::vector<char> element(4);
  // Checks a sample to save time. Steps of 997 end at index 261214, so the last element, 262144,
  // is checked by itself after the loop.
  for (int32_t i = 0; i < count; i += 997) {
    ASSERT_EQ(ArrayFetch(handle, i, element), 0);
    EXPECT_EQ(NumbersOf<int32_t>({element})[0], values[i]) << i;
  }
  ASSERT_EQ(ArrayFetch(handle, count - 1, element), 0);
  EXPECT_EQ(NumbersOf<int32_t>({element})[0], values.back());
}

}  // namespace
}  // namespace kr
