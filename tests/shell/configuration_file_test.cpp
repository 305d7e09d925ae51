#include "settings/configuration_file.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>

#include "common/temp_directory.h"

namespace kr {
namespace {

// A code group is a backslash and three characters, digits or blanks, so a saved code line is 20
// characters long whatever the count. Here the count is 1: code 15 becomes \015 and four blank
// groups follow.
constexpr char kDefaultFile[] =
    "N\r\n 1 \r\n\\015\\   \\   \\   \\   \r\n 1 \r\n\\018\\   \\   \\   \\   \r\n"
    " 6 \r\n 6 \r\n 0 \r\n 0 \r\n 66 \r\n 80 \r\n";

TEST(ConfigurationFile, DefaultsAreSavedByteForByte) {
  test::TempDirectory dir;
  ASSERT_TRUE(SaveConfiguration(RunSettings{}, dir.dos()));
  EXPECT_EQ(dir.Read("KINREL.CFG"), kDefaultFile);
}

TEST(ConfigurationFile, CodesAreSavedAsThreeDigitGroupsAndReadBack) {
  test::TempDirectory dir;
  RunSettings settings;
  settings.Compressed = -1;
  settings.CompressOnCount = 2;
  settings.CompressOnCodes = {27, 15, 9, 9, 9};  // bytes past the count are never saved
  settings.CompressOffCount = 5;
  settings.CompressOffCodes = {5, 0, 255, 100, 18};
  settings.TopMargin = 999;
  settings.LeftMargin = 12;
  ASSERT_TRUE(SaveConfiguration(settings, dir.dos()));
  EXPECT_EQ(dir.Read("KINREL.CFG"),
            "C\r\n 2 \r\n\\027\\015\\   \\   \\   \r\n 5 \r\n\\005\\000\\255\\100\\018\r\n"
            " 999 \r\n 6 \r\n 12 \r\n 0 \r\n 66 \r\n 80 \r\n");

  RunSettings read;
  ReadConfiguration(read, dir.dos() + "KINREL.CFG");
  EXPECT_EQ(read.Compressed, -1);
  EXPECT_EQ(read.CompressOnCount, 2);
  // Groups past the count were saved blank and a blank group reads as 0, so the 9s do not survive
  // the round trip.
  EXPECT_EQ(read.CompressOnCodes, (std::array<uint8_t, 5>{27, 15, 0, 0, 0}));
  EXPECT_EQ(read.CompressOffCount, 5);
  EXPECT_EQ(read.CompressOffCodes, (std::array<uint8_t, 5>{5, 0, 255, 100, 18}));
  EXPECT_EQ(read.TopMargin, 999);
  EXPECT_EQ(read.LeftMargin, 12);
  EXPECT_EQ(read.PaperHeight, 66);
}

TEST(ConfigurationFile, NoCodesInUseSavesFiveFillerGroups) {
  test::TempDirectory dir;
  RunSettings settings;
  settings.CompressOnCount = 0;
  ASSERT_TRUE(SaveConfiguration(settings, dir.dos()));
  // Skips the 3 bytes of the N line. The 27 compared are 5 for the count line, 20 for the groups
  // and 2 for the line end.
  EXPECT_EQ(dir.Read("KINREL.CFG").substr(3, 27), " 0 \r\n\\   \\   \\   \\   \\   \r\n");
}

// A settings record unlike the defaults everywhere, so that a field a file fails to change
// shows as kept.
RunSettings DistinctSettings() {
  RunSettings settings;
  settings.Compressed = -1;
  settings.CompressOnCount = 3;
  settings.CompressOnCodes = {1, 2, 3, 4, 5};
  settings.CompressOffCount = 4;
  settings.CompressOffCodes = {6, 7, 8, 9, 10};
  settings.TopMargin = 11;
  settings.BottomMargin = 12;
  settings.LeftMargin = 13;
  settings.RightMargin = 14;
  settings.PaperHeight = 15;
  settings.PaperWidth = 16;
  return settings;
}

// Compared as one string, a mismatch shows the eleven fields side by side, with the code bytes
// printed as numbers.
std::string PrinterFields(const RunSettings& s) {
  return fmt::format("{} {} {} {} {} | {} {} {} {} {} {}", s.Compressed, s.CompressOnCount,
                     s.CompressOnCodes, s.CompressOffCount, s.CompressOffCodes, s.TopMargin,
                     s.BottomMargin, s.LeftMargin, s.RightMargin, s.PaperHeight, s.PaperWidth);
}

struct DamagedCase {
  const char* name;
  // A std::string rather than a C string, because one case contains zero bytes.
  std::string bytes;
  // The fields the file changes; everything else must stay as DistinctSettings has it.
  void (*expect)(RunSettings&);
};

// The ranges that hold after a read whatever the file said: a count never exceeds the five codes
// an array holds, and a measurement fits in three digits.
void ExpectSound(const RunSettings& settings) {
  EXPECT_TRUE(settings.Compressed == 0 || settings.Compressed == -1);
  EXPECT_GE(settings.CompressOnCount, 0);
  EXPECT_LE(settings.CompressOnCount, 5);
  EXPECT_GE(settings.CompressOffCount, 0);
  EXPECT_LE(settings.CompressOffCount, 5);
  for (int16_t value : {settings.TopMargin, settings.BottomMargin, settings.LeftMargin,
                        settings.RightMargin, settings.PaperHeight, settings.PaperWidth}) {
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 999);
  }
}

TEST(ConfigurationFile, DamagedFilesChangeOnlyWhatTheyStateSoundly) {
  const DamagedCase cases[] = {
      {"empty", "", [](RunSettings&) {}},
      {"first line only", "N\r\n", [](RunSettings& s) { s.Compressed = 0; }},
      {"lower-case c is not C", "c\r\n", [](RunSettings&) {}},
      {"cut inside the code line", "N\r\n 2 \r\n\\027\\0",
       [](RunSettings& s) {
         s.Compressed = 0;
         // The count line was whole, so its 2 is taken. The second group breaks off after two of
         // its four characters and leaves the old code 2 in place.
         s.CompressOnCount = 2;
         s.CompressOnCodes[0] = 27;
       }},
      {"text where numbers belong",
       "N\r\nTWO\r\n\\027\r\nx\r\n\\abc\r\n1e3\r\n--\r\n+\r\n 7 \r\nseven\r\n 9,9 \r\n",
       [](RunSettings& s) {
         s.Compressed = 0;
         s.CompressOnCodes[0] = 27;
         s.CompressOffCodes[0] = 0;  // no digits read as 0, as in a blank group
         s.RightMargin = 7;
         // A number may end at a comma, so 9,9 gives 9, but 1e3 is refused whole although it opens
         // with a digit, and TopMargin stays 11.
         s.PaperWidth = 9;
       }},
      {"codes above 255 and counts above 5",
       "N\r\n 6 \r\n\\256\\999\\255\r\n 65535 \r\n\\300\r\n 1000 \r\n-1\r\n 70000 \r\n"
       " 0 \r\n 0 \r\n 0 \r\n",
       [](RunSettings& s) {
         s.Compressed = 0;
         // Groups are judged one by one: 256 and 999 are dropped, yet 255 still lands in its own
         // slot, the third.
         s.CompressOnCodes[2] = 255;
         s.RightMargin = 0;
         s.PaperHeight = 0;
         s.PaperWidth = 0;
       }},
      {"number lines that open with a comma", "N\r\n,3\r\n\\027\r\n  , 4\r\n",
       [](RunSettings& s) {
         s.Compressed = 0;
         // Nothing before the comma is no number, not 0, so both counts are kept.
         s.CompressOnCodes[0] = 27;
       }},
      {"not text at all",
       std::string("\x00\xff\x1a\r\x00\n\x80\x81\n\x82\x83\x84\x85\x86\x87\x88\x89", 17),
       [](RunSettings& s) {
         s.CompressOnCodes[0] = 0;  // the code line is long enough for two groups, no digits
         s.CompressOnCodes[1] = 0;
       }},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDirectory dir;
    dir.Write("KINREL.CFG", c.bytes);
    RunSettings read = DistinctSettings();
    ReadConfiguration(read, dir.dos() + "KINREL.CFG");
    RunSettings expected = DistinctSettings();
    c.expect(expected);
    ExpectSound(read);
    EXPECT_EQ(PrinterFields(read), PrinterFields(expected));
  }
}

}  // namespace
}  // namespace kr
