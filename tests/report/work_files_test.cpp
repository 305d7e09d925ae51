/*
 * Writes raw bytes to a work file and reads them back as numbers until the reader reports the end.
 */
#include "report/work_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/temp_directory.h"

namespace kr {
namespace {

std::vector<int32_t> NumbersOf(const test::TempDirectory& dir, const std::string& bytes) {
  dir.Write("TEMP.DAT", bytes);
  WorkFileReader reader = OpenWorkFile(dir.dos(), "TEMP.DAT");
  std::vector<int32_t> numbers;
  int32_t number = 0;
  while (ReadWorkFileNumber(reader, number)) numbers.push_back(number);
  return numbers;
}

// Blanks, tabs and line ends only separate; a stretch that is not a 32-bit number is passed over.
TEST(WorkFilesTest, NumbersAreTakenOneAfterAnotherAndDamageIsPassedOver) {
  test::TempDirectory dir;
  // A damaged stretch is dropped whole: 12a does not yield 12, and -4 and +5 go because of their
  // signs. 2147483647 is the largest 32-bit value, so 2147483648 is passed over.
  const std::pair<std::string, std::vector<int32_t>> cases[] = {
      {"", {}},
      {" 12 \r\n 7 \r\n", {12, 7}},
      {"\t3\n\n4", {3, 4}},
      {"2147483647 2147483648 99999999999 5", {2147483647, 5}},
      {"12a 3 -4 +5 6", {3, 6}},
  };
  for (const auto& [bytes, numbers] : cases) EXPECT_EQ(NumbersOf(dir, bytes), numbers) << bytes;

  // About 169,000 bytes, so numbers may straddle two reads and must still come out whole.
  std::string many;
  std::vector<int32_t> expected;
  for (int32_t rin = 1; rin <= 20000; ++rin) {
    many += " " + std::to_string(rin) + " \r\n";
    expected.push_back(rin);
  }
  EXPECT_EQ(NumbersOf(dir, many), expected) << "a file of more than one read's worth";

  // A missing file reads like an empty one.
  WorkFileReader missing = OpenWorkFile(dir.dos(), "NONE.DAT");
  int32_t number = 0;
  EXPECT_FALSE(ReadWorkFileNumber(missing, number));
}

}  // namespace
}  // namespace kr
