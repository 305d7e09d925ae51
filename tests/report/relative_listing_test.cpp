#include "report/relative_listing.h"

#include <gtest/gtest.h>

#include "family/person_names.h"
#include "paf/database_readers.h"
#include "paf/paf_writer.h"
#include "report/index_of_names.h"
#include "report/report_output.h"
#include "report_test_support.h"

namespace kr {
namespace {

class RelativeListingTest : public test::ReportFixture {
 protected:
  // Six people who between them show every rule of the person line: given names, a title,
  // years from each of the four events, no given names, no names at all, sex neither M nor F.
  void BuildSixPeople() {
    PersonPlan& john = family.person(family.Person("John", "Smith", 'M', "1820", "1890"));
    john.given2 = "Henry";
    john.title = "Jr.";
    PersonPlan& ann = family.person(family.Person("Ann", "Smith", 'F'));
    // Ann has no birth or death date, so her christening and burial supply the years 1801 and
    // 1870.
    ann.christening.date = "1801";
    ann.burial.date = "1870";
    family.Person("Lee", "van Buren", ' ', "1850");
    family.Person("", "Doe", 'M', "", "1900");
    family.Person("Old", "Record", 'D');
    family.Person("", "", 'F');
  }

  // Closing first puts buffered lines on disk. Call it before FinishReport, which deletes KR.IDX.
  std::string IndexFileText() {
    CloseIndexFile();
    return test::ReadableBytes(dir.Read("KR.IDX"));
  }

  void PrintChildren(const std::vector<int32_t>& rins) {
    WriteWorkFile("CHILDREN.DAT", rins);
    PrintSection("Children", "CHILDREN.DAT", running_total, "s", "d", PafTreeOf(database, settings),
                 settings, seen);
  }

  // Indexed by RIN with slot 0 unused, so a test with more than seven people must enlarge it
  // first.
  SeenFlags seen = SeenFlags(8, 0);
  // Starts at 1 and rises by one for each person listed, so it ends one above the number of
  // people.
  int32_t running_total = 1;
};

TEST_F(RelativeListingTest, DisplayNameAndLifeYearsFollowTheNameAndEventRules) {
  BuildSixPeople();
  PersonPlan& untitled = family.person(family.Person("Mary", "Smith", 'F', "1900"));
  untitled.title = "placeholder";
  PafRecords records = family.Records();
  records.individuals[7].Title = 30000;  // a title reference whose text is empty
  ASSERT_TRUE(WritePafRecords(dir.path(), records));
  database = OpenDatabase(dir.dos());

  const struct {
    int32_t rin;
    std::string name;
    std::string years;
  } cases[] = {
      {1, "John Henry SMITH Jr.", " (1820-1890)"},
      {2, "Ann SMITH", " (1801-1870)"},
      {3, "Lee VAN BUREN", " (1850-)"},
      {4, "________________ DOE", " (1900)"},
      {5, "Old RECORD", ""},
      {6, "________________", ""},
      {7, "Mary SMITH", " (1900-)"},
  };
  for (const auto& c : cases) {
    IndividualRecord person;
    ReadIndividual(database, c.rin, person);
    PersonFacts facts;
    DescribeRecord(database, person, facts);
    EXPECT_EQ(DisplayName(facts.names), c.name) << "RIN " << c.rin;
    EXPECT_EQ(LifeYears(facts), c.years) << "RIN " << c.rin;
  }
}

TEST_F(RelativeListingTest, ASectionGoesToTheScreenAndToTheChosenDestination) {
  BuildSixPeople();
  WriteDatabase();
  const struct {
    ReportDestination destination;
    int16_t left_margin;
    std::string golden;
  } cases[] = {{kToScreen, 0, ""},
               {kToPrinter, 5, "section_printer_margin5.txt"},
               {kToReportFile, 0, "section_report_file.txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.destination);
    settings.Destination = c.destination;
    settings.LeftMargin = c.left_margin;
    settings.LineCount = 10;
    // The pass before left the total at 7 and six flags set, so both are put back.
    running_total = 1;
    seen.assign(8, 0);
    ClearScreen();
    ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
    PrintChildren({1, 2, 3, 4, 5, 6});

    EXPECT_EQ(running_total, 7);
    EXPECT_EQ(seen, SeenFlags({0, 1, 1, 1, 1, 1, 1, 0}));
    test::ExpectGoldenFile("report/golden/section_screen.txt", ScreenRows(11));
    // Every destination indexes every person, with "?" for a sex that is neither M nor F.
    test::ExpectGoldenFile("report/golden/section_index.txt", IndexFileText());
    FinishReport(dir.dos(), settings);

    EXPECT_EQ(dir.Exists("PRINT.DAT"), c.destination == 3);
    EXPECT_EQ(dir.Exists("KR.IDX"), false);
    if (c.destination == 2) {
      // Title 3, six persons, count 2; and the form feed that ends the report.
      EXPECT_EQ(settings.LineCount, 10 + 3 + 6 + 2);
      test::ExpectGoldenFile("report/golden/" + c.golden, PrinterText());
      // The report file pass comes next and expects no printer.out, so this one has to go.
      std::remove((dir.path() + "/printer.out").c_str());
    } else {
      EXPECT_FALSE(dir.Exists("printer.out"));
      EXPECT_EQ(settings.LineCount, 10);
    }
    if (c.destination == 3) {
      // The report file holds exactly the screen lines, each ended by CR LF.
      EXPECT_EQ(ReportFileText(), ScreenRows(11));
      test::ExpectGoldenFile("report/golden/" + c.golden, ReportFileText());
      std::remove((dir.path() + "/PRINT.DAT").c_str());
    }
  }
}

TEST_F(RelativeListingTest, AWorkFileWithoutPeoplePrintsNothing) {
  BuildSixPeople();
  WriteDatabase();
  settings.Destination = kToReportFile;
  ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
  const std::pair<const char*, const char*> cases[] = {
      {"missing", nullptr}, {"empty", ""}, {"only separators", " \r\n  \r\n"},
      {"only damage", "abc\r\n 0 \r\n 99 \r\n -3 \r\n 99999999999 \r\n"}};
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    std::remove((dir.path() + "/CHILDREN.DAT").c_str());
    if (bytes) dir.Write("CHILDREN.DAT", bytes);
    PrintSection("Children", "CHILDREN.DAT", running_total, "s", "d", PafTreeOf(database, settings),
                 settings, seen);
    EXPECT_EQ(running_total, 1);
  }
  EXPECT_EQ(ScreenRows(3), "\n\n\n");
  EXPECT_EQ(IndexFileText(), "");
  CloseReportFiles();
  EXPECT_EQ(dir.Read("PRINT.DAT"), "");
}

TEST_F(RelativeListingTest, ADamagedWorkFileListsOnlyTheValidRins) {
  BuildSixPeople();
  WriteDatabase();
  ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
  dir.Write("CHILDREN.DAT", " 2 \r\n 999 \r\nx7\r\n 0 \r\n1");
  PrintSection("Children", "CHILDREN.DAT", running_total, "s", "d", PafTreeOf(database, settings),
               settings, seen);
  EXPECT_EQ(running_total, 3);
  EXPECT_EQ(IndexFileText(), "SMITH, Ann - d\nSMITH, John Henry Jr. - s\n");
  EXPECT_EQ(ScreenLines()[6], "There are 2 Children");
}

TEST_F(RelativeListingTest, ThePrinterPageBreaksOnlyAfterPersonLines) {
  for (int i = 0; i < 10; ++i) family.Person("Child" + std::to_string(i + 1), "Page", 'M');
  WriteDatabase();
  seen.assign(11, 0);
  settings.Destination = kToPrinter;
  ASSERT_TRUE(StartReportOutput(dir.dos(), settings));

  // With the default page the seventh person brings the count to 60.
  settings.LineCount = 50;
  PrintChildren({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  EXPECT_EQ(settings.LineCount, 6 + 3 + 2);

  // A title and a count block run past the foot of the page; the person line breaks it.
  settings.LineCount = 70;
  WriteWorkFile("SPOUSE.DAT", {1});
  PrintSection("Spouse(s)", "SPOUSE.DAT", running_total, "h", "w", PafTreeOf(database, settings),
               settings, seen);
  EXPECT_EQ(settings.LineCount, 6 + 2);

  // A top margin of 0 gives the form feed line alone.
  settings.TopMargin = 0;
  settings.LineCount = 59;
  AdvancePrinterLine(settings);
  EXPECT_EQ(settings.LineCount, 0);
  EndReportOutput();
  test::ExpectGoldenFile("report/golden/page_breaks_printer.txt", PrinterText());
}

// The left padding is half the free space rounded down: 3 letters leave 77 columns, so 38 blanks.
// With 79 letters that half is 0, and a longer text is neither padded nor cut.
TEST(CentredTextTest, CentresInEightyColumns) {
  EXPECT_EQ(CentredText("Children"), std::string(36, ' ') + "Children");
  EXPECT_EQ(CentredText("abc"), std::string(38, ' ') + "abc");
  EXPECT_EQ(CentredText(std::string(79, 'x')), std::string(79, 'x'));
  EXPECT_EQ(CentredText(std::string(85, 'x')), std::string(85, 'x'));
}

}  // namespace
}  // namespace kr
