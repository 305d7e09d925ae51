#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "common/temp_directory.h"
#include "paf/database_readers.h"
#include "common/family_builder.h"
#include "paf/paf_writer.h"

namespace kr {
namespace {

// Five people with two names each, so that RIN 5, marriage 5 and name 5 all exist.
PafRecords FivePeople() {
  FamilyBuilder family;
  for (const char* given : {"Ann", "Ben", "Cal", "Dee", "Eve"}) family.Person(given, "Frost", 'F');
  // Marriages without spouses are enough here, since only their records are needed.
  for (int m = 0; m < 5; ++m) family.Marry(0, 0);
  return family.Records();
}

// Opening for both reading and writing keeps the file's contents; opening for writing alone would
// empty it. The file must therefore exist already.
void Overwrite(const std::string& path, size_t offset, std::string_view bytes) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Pairs a change to the record with the bytes that the change must leave in the file.
struct FieldCase {
  const char* field;
  int first_byte;  // 1-based within the record, as the layout tables count
  std::string bytes;
  std::function<void(IndividualRecord&)> set;
};

// Gives a 16-bit number as two bytes, low byte first: 266 is 0x010A and gives 0A 01, and -2 gives
// FE FF. The string is built from a list of two characters, so a zero byte is kept.
std::string Le(int value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// Every field at its byte position: set through the writer, found in the file at offset
// RIN x 92 + position, and read back.
TEST(RecordReadersTest, IndividualFieldsLieAtTheirBytePositions) {
  // The labels count array elements from 1 and the code from 0, so BirthPlace[4] sets element 3.
  // The dates avoid zero bytes, because a string made from a plain literal would end at the first
  // one.
  const std::vector<FieldCase> cases = {
      {"Surname", 1, Le(266), [](auto& r) { r.Surname = 266; }},
      {"Given1", 3, Le(-32768), [](auto& r) { r.Given1 = -32768; }},
      {"Given2", 5, Le(-1), [](auto& r) { r.Given2 = -1; }},
      {"Given3", 7, Le(32767), [](auto& r) { r.Given3 = 32767; }},
      {"Title", 9, Le(3), [](auto& r) { r.Title = 3; }},
      {"Sex", 11, "D", [](auto& r) { r.Sex = 'D'; }},
      {"BirthDate", 12, "\x35\x20\xB2\x01",
       [](auto& r) {
         r.BirthDate = {0x35, 0x20, 0xB2, 1};
       }},
      {"BirthPlace[4]", 22, Le(4), [](auto& r) { r.BirthPlace[3] = 4; }},
      {"ChristeningDate", 24, "\x01\x02\x03\x04",
       [](auto& r) {
         r.ChristeningDate = {1, 2, 3, 4};
       }},
      {"ChristeningPlace[1]", 28, Le(5), [](auto& r) { r.ChristeningPlace[0] = 5; }},
      {"DeathDate", 36, "\x05\x06\x07\x08",
       [](auto& r) {
         r.DeathDate = {5, 6, 7, 8};
       }},
      {"DeathPlace[2]", 42, Le(6), [](auto& r) { r.DeathPlace[1] = 6; }},
      {"BurialDate", 48, "\x09\x0A\x0B\x0C",
       [](auto& r) {
         r.BurialDate = {9, 10, 11, 12};
       }},
      {"BurialPlace[3]", 56, Le(7), [](auto& r) { r.BurialPlace[2] = 7; }},
      {"ExtraText[1]", 60, "abc",
       [](auto& r) {
         r.ExtraText[0] = {'a', 'b', 'c'};
       }},
      {"ExtraNumber[1]", 63, Le(0x1234), [](auto& r) { r.ExtraNumber[0] = 0x1234; }},
      {"ExtraText[2]", 65, "def",
       [](auto& r) {
         r.ExtraText[1] = {'d', 'e', 'f'};
       }},
      {"ExtraNumber[2]", 68, Le(8), [](auto& r) { r.ExtraNumber[1] = 8; }},
      {"ExtraText[3]", 70, "ghi",
       [](auto& r) {
         r.ExtraText[2] = {'g', 'h', 'i'};
       }},
      {"ExtraNumber[3]", 73, Le(9), [](auto& r) { r.ExtraNumber[2] = 9; }},
      {"NextSibling", 75, Le(10), [](auto& r) { r.NextSibling = 10; }},
      {"FirstMarriage", 77, Le(11), [](auto& r) { r.FirstMarriage = 11; }},
      {"ParentsMarriage", 79, Le(12), [](auto& r) { r.ParentsMarriage = 12; }},
      {"IdText", 81, "ID-0000042",
       [](auto& r) { r.IdText = {'I', 'D', '-', '0', '0', '0', '0', '0', '4', '2'}; }},
      {"ExtraNumber[4]", 91, Le(13), [](auto& r) { r.ExtraNumber[3] = 13; }},
  };
  test::TempDirectory dir;
  PafRecords records = FivePeople();
  // The changes go into one record together, so a field that overlapped another would spoil its
  // neighbour's bytes and fail.
  for (const FieldCase& c : cases) c.set(records.individuals[5]);
  ASSERT_TRUE(WritePafRecords(dir.path(), records));
  const PafDatabase database = OpenDatabase(dir.dos());
  const std::string file = dir.Read("INDIV2.DAT");
  for (const FieldCase& c : cases) {
    // 460 is 5 x 92, the start of record 5. The position counts from 1, so Sex at byte 11 is found
    // at offset 470.
    EXPECT_EQ(file.substr(460 + c.first_byte - 1, c.bytes.size()), c.bytes) << c.field;
  }
  IndividualRecord read;
  read.Surname = 999;  // every field is overwritten by the read
  ReadIndividual(database, 5, read);
  EXPECT_EQ(read, records.individuals[5]);
  EXPECT_EQ(read.Surname, 266);
  EXPECT_EQ(read.Given1, -32768);
  EXPECT_EQ(read.Given2, -1);
  EXPECT_TRUE(IsDeleted(read)) << "a deleted record still occupies its RIN";
  // Person 4 was left as built, which shows that the deleted state belongs to record 5 alone.
  ReadIndividual(database, 4, read);
  EXPECT_FALSE(IsDeleted(read));
}

TEST(RecordReadersTest, MarriageAndNameFieldsLieAtTheirBytePositions) {
  test::TempDirectory dir;
  PafRecords records = FivePeople();
  records.marriages[5] = MarriageRecord{
      .Husband = 1, .Wife = 2, .FirstChild = 3, .HusbandNextMarriage = 4, .WifeNextMarriage = -2};
  records.names[5] = NameRecord{.LeftLink = 0x0102, .Text = "SMITH", .RightLink = 0x0304};
  ASSERT_TRUE(WritePafRecords(dir.path(), records));
  const PafDatabase database = OpenDatabase(dir.dos());
  const std::string marriages = dir.Read("MARR2.DAT");
  // 140 is 5 x 28, the start of marriage 5. Its first six bytes are husband, wife and first child,
  // and the two next-marriage links follow at offset 23.
  EXPECT_EQ(marriages.substr(140, 6), Le(1) + Le(2) + Le(3));
  EXPECT_EQ(marriages.substr(140 + 23, 4), Le(4) + Le(-2));
  EXPECT_EQ(ReadMarriage(database, 5), records.marriages[5]);
  const std::string names = dir.Read("NAME2.DAT");
  // 105 is 5 x 21. The five letters are filled up with 12 zero bytes to make the 17 bytes between
  // the two links.
  EXPECT_EQ(names.substr(105, 21),
            Le(0x0102) + std::string("SMITH") + std::string(12, '\0') + Le(0x0304));
  EXPECT_EQ(ReadNameRecord(database, 5), records.names[5]);
  EXPECT_EQ(ReadName(database, 5), "SMITH");
}

// Bytes 3-21 of a name record as the file holds them, and the text read from them.
TEST(RecordReadersTest, NameTextEndsAtTheFirstZeroByteFromByteThree) {
  struct Case {
    const char* what;
    std::string text;
    int right_link;
    std::string read;
  };
  // Seventeen letters fill the name field and leave no zero in it, so reading runs on into the
  // right link, low byte first. 0x0100 gives a zero at once, 0x0041 gives 'A' and then a zero, and
  // 0x4141 gives none, which makes the whole text empty. Blanks at the end are dropped.
  const Case cases[] = {
      {"three letters and two blanks", "ABC  ", 0, "ABC"},
      {"zero at byte 3", "", 7, ""},
      {"blanks only", "   ", 0, ""},
      {"seventeen letters, zero in byte 20", "ABCDEFGHIJKLMNOPQ", 0x0100, "ABCDEFGHIJKLMNOPQ"},
      {"seventeen letters, zero in byte 21", "ABCDEFGHIJKLMNOPQ", 0x0041, "ABCDEFGHIJKLMNOPQA"},
      {"no zero byte at all", "ABCDEFGHIJKLMNOPQ", 0x4141, ""},
  };
  test::TempDirectory dir;
  PafRecords records = FivePeople();
  // Keeps the unused element 0, so that the cases become names 1 to 6.
  records.names.resize(1);
  for (const Case& c : cases) records.names.push_back({0, c.text, c.right_link});
  ASSERT_TRUE(WritePafRecords(dir.path(), records));
  const PafDatabase database = OpenDatabase(dir.dos());
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ReadName(database, static_cast<int32_t>(i + 1)), cases[i].read) << cases[i].what;
    // The held text must follow the same rules as the one read by ReadName, down to the letter
    // taken from the link.
    EXPECT_EQ(HeldNameText(database, static_cast<int32_t>(i + 1)), cases[i].read)
        << cases[i].what << ", from the places found at the open";
  }
  EXPECT_EQ(ReadName(database, 0), "");
  // Tries the numbers on both sides of the valid range: 0 and -1 below it, and 7 above the six
  // names.
  for (int32_t outside : {0, -1, static_cast<int32_t>(std::size(cases)) + 1}) {
    EXPECT_EQ(HeldNameText(database, outside), "") << outside;
  }
}

TEST(RecordReadersTest, RecordCountIsTheNumberInBytesTwoToEleven) {
  // The fields are ten bytes long, so each case covers the one before it completely. Two are given
  // a length because they hold zero bytes. The number ends at the first character that cannot
  // belong to it, a fraction is rounded (12.7 gives 13), and a value too large becomes the
  // greatest 32-bit number.
  const std::pair<std::string, int32_t> cases[] = {
      {std::string("      42\0\0", 10), 42},
      {"        42", 42},
      {"0000000042", 42},
      {"          ", 0},
      {std::string(10, '\0'), 0},
      {"COUNT 42  ", 0},
      {"  7 3     ", 7},
      {"  42x     ", 42},
      {"      -5  ", -5},
      {"  +12     ", 12},
      {"  12.7    ", 13},
      {"9999999999", 2147483647},
      {"-999999999", -999999999},
  };
  test::TempDirectory dir;
  ASSERT_TRUE(WritePafRecords(dir.path(), FivePeople()));
  for (const auto& [field, count] : cases) {
    Overwrite(dir.path() + "/INDIV2.DAT", 1, field);
    EXPECT_EQ(ReadRecordCount(OpenDatabase(dir.dos()), "INDIV2.DAT"), count)
        << "\"" << field << "\"";
  }
  // The marriage file has a header of its own, which the changes above leave alone.
  EXPECT_EQ(ReadRecordCount(OpenDatabase(dir.dos()), "MARR2.DAT"), 5);
}

}  // namespace
}  // namespace kr
