// Damaged, truncated and oddly named databases: every reader gives a defined result and the
// database files are never changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "common/refused_file_calls.h"
#include "common/temp_directory.h"
#include "family/paf_family.h"
#include "family/person_names.h"
#include "paf/database_readers.h"
#include "common/family_builder.h"
#include "common/headless_presenter.h"
#include "platform/input.h"

namespace kr {
namespace {

namespace fs = std::filesystem;

class BadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearScreen();
    int32_t ann = family_.Person("Ann", "Frost", 'F', "1 JAN 1800");
    int32_t bob = family_.Person("Bob", "Frost", 'M');
    int32_t cy = family_.Person("Cy", "Frost", 'M');
    family_.Marry(bob, ann, {cy});
  }
  std::string Path(const char* name) const { return dir_.path() + "/" + name; }
  // Opened afresh at every read, so that each read sees the files as the test has left them.
  PafDatabase Open() const { return OpenDatabase(dir_.dos()); }
  IndividualRecord Individual(int32_t rin) {
    IndividualRecord record;
    record.Surname = 4444;
    record.Sex = 'X';
    record.IdText.fill('?');
    ReadIndividual(Open(), rin, record);
    return record;
  }

  // Must be declared before installed_, which takes a reference to it: members are built in this
  // order and destroyed in the reverse one.
  HeadlessPresenter presenter_;
  PresenterScope installed_{presenter_};
  test::TempDirectory dir_;
  FamilyBuilder family_;
};

// An empty record is not quite a default one: sex, the extra texts and the id text hold blanks,
// and the other fields keep their defaults.
void ExpectEmpty(const IndividualRecord& record, int32_t rin) {
  IndividualRecord empty;
  empty.Sex = ' ';
  for (auto& text : empty.ExtraText) text.fill(' ');
  empty.IdText.fill(' ');
  EXPECT_EQ(record, empty) << "RIN " << rin;
}

TEST_F(BadInputTest, RecordsPastTheEndOfATruncatedDatabaseReadAsEmpty) {
  ASSERT_TRUE(family_.Write(dir_.path()));
  fs::resize_file(Path("INDIV2.DAT"), 3 * 92 + 50);  // RIN 3 is cut short
  fs::resize_file(Path("MARR2.DAT"), 28 + 10);
  fs::resize_file(Path("NAME2.DAT"), 4 * 21 + 5);  // names 1-3 of the four are left
  ASSERT_EQ(ReadRecordCount(Open(), "INDIV2.DAT"), 3) << "the header still says 3";
  EXPECT_EQ(ReadName(Open(), Individual(2).Given1), "Bob");
  for (int32_t rin : {3, 4, 32767, 0, -1, -32768}) ExpectEmpty(Individual(rin), rin);
  for (int32_t number : {1, 2, 32767, -1}) {
    EXPECT_EQ(ReadMarriage(Open(), number), MarriageRecord{}) << number;
  }
  EXPECT_EQ(Individual(2).Surname, 4);
  EXPECT_EQ(ReadNameRecord(Open(), 4), NameRecord{});
  EXPECT_EQ(ReadName(Open(), 4), "");
  EXPECT_EQ(ReadName(Open(), -5), "");
  EXPECT_EQ(IndexName(PafNames(Open(), Individual(3))), ",");
}

// The count is right-aligned in the ten bytes from offset 1, so a single digit sits at offset 10.
// Cutting the file to 10 bytes leaves offsets 0 to 9, and the count reads as 0.
TEST_F(BadInputTest, AFileShorterThanItsHeaderCountsWhatIsLeft) {
  ASSERT_TRUE(family_.Write(dir_.path()));
  fs::resize_file(Path("INDIV2.DAT"), 10);  // the digit sat in byte 11
  EXPECT_EQ(ReadRecordCount(Open(), "INDIV2.DAT"), 0);
  fs::resize_file(Path("MARR2.DAT"), 0);
  EXPECT_EQ(ReadRecordCount(Open(), "MARR2.DAT"), 0);
}

TEST_F(BadInputTest, HeaderCountsAreTakenAsTheyStandAndReadersStaySafe) {
  ASSERT_TRUE(family_.Write(dir_.path()));
  const std::pair<const char*, int32_t> headers[] = {
      {"     32000", 32000}, {"          ", 0}, {"    -32000", -32000}};
  for (const auto& [field, count] : headers) {
    // Opening for both reading and writing keeps the rest of the file, where writing alone would
    // truncate it. The temporary stream closes at the end of the statement, so the bytes are on
    // file before the next read.
    std::fstream(Path("INDIV2.DAT"), std::ios::binary | std::ios::in | std::ios::out)
        .seekp(1)
        .write(field, 10);
    ASSERT_EQ(ReadRecordCount(Open(), "INDIV2.DAT"), count) << field;
    // None of the three counts is the number of a stored individual, since the file holds only
    // RINs 1 to 3.
    ExpectEmpty(Individual(count), count);
    ExpectEmpty(Individual(32767), 32767);
    // RIN 1 is read even when the header says 0 or -32000, so the header's count does not limit
    // which records can be read.
    EXPECT_EQ(Individual(1).Sex, 'F');
  }
}

// The walk looks for a text below every name it passes, so it goes left at each record.
TEST_F(BadInputTest, ANameTreeThatLoopsOrLeavesTheFileEndsAsNotFound) {
  struct Case {
    const char* what;
    std::function<void(std::vector<NameRecord>&)> damage;
  };
  // Name 1 is the root of the tree, so damage to its left link is met on the first step. Index 0
  // is the header's place, which makes names.size() the first number past the last name.
  const Case cases[] = {
      {"root points at itself", [](auto& names) { names[1].LeftLink = 1; }},
      {"two names point at each other", [](auto& names) { names[names[1].LeftLink].LeftLink = 1; }},
      {"link past the end", [](auto& names) { names[1].LeftLink = 30000; }},
      {"link one past the last name",
       [](auto& names) { names[1].LeftLink = static_cast<int32_t>(names.size()); }},
      {"negative link", [](auto& names) { names[1].LeftLink = -3; }},
  };
  for (const Case& c : cases) {
    // Each case starts from undamaged records, so the damage does not add up.
    PafRecords records = family_.Records();
    c.damage(records.names);
    ASSERT_TRUE(WritePafRecords(dir_.path(), records));
    // Without a guard against cycles the first two cases would never return, so a regression there
    // shows as a hanging test and not as a failed check.
    EXPECT_EQ(FindName(Open(), "AAAA"), 0) << c.what;
  }
}

// Name numbers start at 1, which leaves 0 free to mean not found.
TEST_F(BadInputTest, AMissingNameFileFindsNothing) {
  ASSERT_TRUE(family_.Write(dir_.path()));
  fs::remove(Path("NAME2.DAT"));
  EXPECT_EQ(FindName(Open(), "Frost"), 0);
  EXPECT_EQ(ReadName(Open(), 1), "");
}

TEST_F(BadInputTest, DatabaseFilesAreFoundInAnyLetterCase) {
  ASSERT_TRUE(family_.Write(dir_.path()));
  fs::rename(Path("INDIV2.DAT"), Path("indiv2.dat"));
  fs::rename(Path("MARR2.DAT"), Path("Marr2.Dat"));
  fs::rename(Path("NAME2.DAT"), Path("name2.DAT"));
  std::string upper_directory = dir_.dos();
  for (char& c : upper_directory)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const std::string& directory : {dir_.dos(), upper_directory}) {
    const PafDatabase database = OpenDatabase(directory);
    EXPECT_EQ(ReadRecordCount(database, "INDIV2.DAT"), 3) << directory;
    EXPECT_EQ(ReadRecordCount(database, "MARR2.DAT"), 1) << directory;
    EXPECT_EQ(IndexName(PafNames(database, Individual(3))), "FROST, Cy") << directory;
    EXPECT_EQ(ReadMarriage(database, 1).FirstChild, 3) << directory;
  }
}

TEST_F(BadInputTest, MissingOrUnreadableRecordFilesCountZeroAndReadEmpty) {
  ASSERT_TRUE(family_.Write(dir_.path()));
  fs::remove(Path("INDIV2.DAT"));
  EXPECT_EQ(ReadRecordCount(Open(), "INDIV2.DAT"), 0);
  ExpectEmpty(Individual(1), 1);
  const test::RefusedFileCalls unreadable(
      [](test::FileCall, const std::string& path) { return path.ends_with("MARR2.DAT"); });
  EXPECT_EQ(ReadRecordCount(Open(), "MARR2.DAT"), 0);
  EXPECT_EQ(ReadMarriage(Open(), 1), MarriageRecord{});
  EXPECT_EQ(ReadName(Open(), 1), "Cy") << "NAME2.DAT is still there";
  EXPECT_EQ(ReadRecordCount(OpenDatabase(dir_.dos() + "no-such-directory\\"), "INDIV2.DAT"), 0);
}

TEST_F(BadInputTest, ReadOnlyFilesInAReadOnlyDirectoryAreRead) {
  ASSERT_TRUE(family_.Write(dir_.path()));
  for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"})
    ::chmod(Path(name).c_str(), 0444);
  ::chmod(dir_.path().c_str(), 0555);
  EXPECT_EQ(ReadRecordCount(Open(), "INDIV2.DAT"), 3);
  EXPECT_EQ(IndexName(PafNames(Open(), Individual(1))), "FROST, Ann");
  ::chmod(dir_.path().c_str(), 0755);
}

TEST_F(BadInputTest, NoReaderChangesTheDatabaseFiles) {
  ASSERT_TRUE(family_.Write(dir_.path()));
  auto snapshot = [&] {
    std::vector<std::string> files;
    for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"})
      files.push_back(dir_.Read(name));
    return files;
  };
  const auto before = snapshot();
  const auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
      names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const auto files_before = listing();
  ReadRecordCount(Open(), "INDIV2.DAT");
  ReadRecordCount(Open(), "MARR2.DAT");
  for (int32_t rin = -1; rin <= 5; ++rin) IndexName(PafNames(Open(), Individual(rin)));
  for (int32_t number = -1; number <= 5; ++number) {
    ReadMarriage(Open(), number);
    ReadNameRecord(Open(), number);
    ReadName(Open(), number);
  }
  FindName(Open(), "frost");
  FindName(Open(), "nobody");
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(listing(), files_before);
}

// An open database holds whole files; none of that may show once the files change and it is
// reopened, nor may one database show through another.
TEST_F(BadInputTest, AChangedDatabaseIsNeverServedStaleOnceReopened) {
  test::TempDirectory other;
  FamilyBuilder bigger = family_;
  bigger.Person("Di", "Gale", 'F');
  ASSERT_TRUE(family_.Write(dir_.path()));
  ASSERT_TRUE(bigger.Write(other.path()));
  PafDatabase database = OpenDatabase(dir_.dos());
  const PafDatabase other_database = OpenDatabase(other.dos());
  EXPECT_EQ(ReadRecordCount(database, "INDIV2.DAT"), 3);
  EXPECT_EQ(ReadRecordCount(other_database, "INDIV2.DAT"), 4);
  IndividualRecord di;
  ReadIndividual(other_database, 4, di);
  EXPECT_EQ(IndexName(PafNames(other_database, di)), "GALE, Di");
  ReadIndividual(database, 4, di);
  ExpectEmpty(di, 4);
  EXPECT_EQ(ReadIndividualLinks(database, 4).Sex, ' ');

  // Replaced behind the handle's back, as another program would: seen at the next reopen.
  for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}) {
    fs::copy_file(other.path() + "/" + name, Path(name), fs::copy_options::overwrite_existing);
  }
  ReopenDatabase(database);
  EXPECT_EQ(ReadRecordCount(database, "INDIV2.DAT"), 4);
  ReadIndividual(database, 4, di);
  EXPECT_EQ(IndexName(PafNames(database, di)), "GALE, Di");
  EXPECT_EQ(ReadIndividualLinks(database, 4).Sex, 'F') << "the walk follows the new file too";
}

// A name rewritten in place keeps the file's size, and within the file system's time step its
// modification time too: a copy read while the file was that young is read again at a reopen.
TEST_F(BadInputTest, AFileRewrittenWithTheSameSizeIsSeenAtTheNextReopen) {
  ASSERT_TRUE(family_.Write(dir_.path()));
  PafDatabase database = OpenDatabase(dir_.dos());
  IndividualRecord ann;
  ReadIndividual(database, 1, ann);
  ASSERT_EQ(ReadName(database, ann.Given1), "Ann");
  PafRecords records = family_.Records();
  // The text changes directly in its record, so the name keeps its number and ann.Given1 stays
  // valid. Names have a fixed length on file, so the extra letter does not change the size.
  records.names[records.individuals[1].Given1].Text = "Anne";
  test::TempDirectory staging;
  ASSERT_TRUE(WritePafRecords(staging.path(), records));
  // Were the sizes to differ, the size alone would give the change away and the test would prove
  // nothing.
  ASSERT_EQ(fs::file_size(staging.path() + "/NAME2.DAT"), fs::file_size(Path("NAME2.DAT")));
  fs::copy_file(staging.path() + "/NAME2.DAT", Path("NAME2.DAT"),
                fs::copy_options::overwrite_existing);
  ReopenDatabase(database);
  EXPECT_EQ(ReadName(database, ann.Given1), "Anne");
}

}  // namespace
}  // namespace kr
