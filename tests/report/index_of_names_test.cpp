#include "report/index_of_names.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <fmt/format.h>

#include "platform/expanded_memory.h"
#include "common/headless_presenter.h"
#include "common/refused_allocations.h"
#include "platform/program_exit.h"
#include "report/relative_listing.h"
#include "report/report_output.h"
#include "report_test_support.h"
#include "support/name_array.h"

namespace kr {
namespace {

constexpr const char* kWorkFiles[] = {"KR.IDX",     "AUNTS.DAT", "HALF.DAT",
                                      "TEMP.DAT",   "CHILDREN.DAT", "PARENTS.DAT",
                                      "SPOUSE.DAT", "OTHER.DAT", "COUSINS.DAT"};

// Index lines as the listing writes them, out of order, with the cases the sort must get
// right: a comma before a longer surname, " - " before a further given name, codes deciding
// between equal names, capitals before small letters, and a line too long for the index.
const std::vector<std::string> kIndexLines = {
    "SMITH, John - s",
    "SMITHSON, Al - c",
    "SMITH, John Henry - s",
    "JONES, Mary - INDEX BASED ON THIS INDIVIDUAL<<<",
    "smith, lower - x",
    "SMITH, John - b",
    "LONGNAME, " + std::string(90, 'x') + " - s",
    "SMITH, John - s?",
    "SMITH, Ann - d",
};

class IndexOfNamesTest : public test::ReportFixture {
 protected:
  void TearDown() override {
    SetExpandedMemorySize(16384);
    test::ReportFixture::TearDown();
  }

  void WriteIndexLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) IndexFileLine(line, 0);
  }

  void BuildIndex(int32_t running_total) {
    BuildIndexOfNames(dir.dos(), running_total, settings, element, block);
  }

  // The lines of the screen from the index title on.
  static std::vector<std::string> IndexOnScreen() {
    std::vector<std::string> lines = ScreenLines();
    auto title = std::find(lines.begin(), lines.end(), std::string(34, ' ') + "Index of Names");
    if (title == lines.end()) return {};
    std::vector<std::string> index(title + 2, lines.end());
    while (!index.empty() && index.back().empty()) index.pop_back();
    return index;
  }

  ElementBuffer element{};
  SupportBlock block;
};

TEST_F(IndexOfNamesTest, TheReportFileGetsTheTitleAndTheSortedLines) {
  settings.Destination = kToReportFile;
  ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
  WriteIndexLines(kIndexLines);
  BuildIndex(static_cast<int32_t>(kIndexLines.size()));
  FinishReport(dir.dos(), settings);
  test::ExpectGoldenFile("report/golden/index_report_file.txt", ReportFileText());
  EXPECT_FALSE(dir.Exists("KR.IDX"));
}

TEST_F(IndexOfNamesTest, ThePrinterGetsTheClosingCodeAndTheIndexOnANewPage) {
  family.Person("Mary", "Jones", 'F');
  family.Person("Tom", "Jones", 'M', "1950");
  family.Person("Kim", "Adams", ' ');
  WriteDatabase();
  settings.Destination = kToPrinter;
  settings.LeftMargin = 3;
  settings.Compressed = -1;
  settings.CompressOffCodes = {27, 'P', 18, 255, 255};
  settings.CompressOffCount = 2;
  settings.LineCount = 7;
  ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
  IndexFileLine("JONES, Mary - INDEX BASED ON THIS INDIVIDUAL<<<", 2);
  WriteWorkFile("CHILDREN.DAT", {2, 3});
  int32_t running_total = 1;
  SeenFlags seen(4, 0);
  PrintSection("Children", "CHILDREN.DAT", running_total, "s", "d", PafTreeOf(database, settings),
               settings, seen);
  BuildIndex(running_total);
  EXPECT_EQ(settings.LineCount, 6 + 3);
  FinishReport(dir.dos(), settings);
  test::ExpectGoldenFile("report/golden/index_printer.txt", PrinterText());

  // The screen shows the title and the same lines.
  EXPECT_EQ(IndexOnScreen(),
            std::vector<std::string>({"ADAMS, Kim - s?", "JONES, Mary - INDEX BASED ON THIS "
                                      "INDIVIDUAL<<<", "JONES, Tom - s"}));
}

// Every person listed wrote a line of KR.IDX: one removed or cut short under the report is a
// failed report, not an index that leaves people out.
TEST_F(IndexOfNamesTest, AMissingOrShortIndexFileFailsTheReport) {
  ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
  WriteIndexLines({"WEST, Bo - s", "EAST, Al - d"});
  EXPECT_FALSE(BuildIndexOfNames(dir.dos(), 5, settings, element, block));
  EXPECT_TRUE(IndexOnScreen().empty());
  EXPECT_NE(ScreenLines()[24].find("KR.IDX was cut short in "), std::string::npos)
      << ScreenLines()[24];
  FinishReport(dir.dos(), settings);

  // No KR.IDX and nobody listed, as after a deleted starting individual: an empty index.
  ClearScreen();
  EXPECT_TRUE(BuildIndexOfNames(dir.dos(), 0, settings, element, block));
  EXPECT_FALSE(BuildIndexOfNames(dir.dos(), 3, settings, element, block));
  const std::string title_block = "\n" + std::string(34, ' ') + "Index of Names\n\n";
  EXPECT_EQ(ScreenRows(4), title_block + "\n");
  FinishReport(dir.dos(), settings);
}

// A damaged KR.IDX: a CR alone ends a line and an LF right after a CR belongs to it, also when
// the two fall into different reads of the file; a long line is cut and the last line needs no
// line end.
TEST_F(IndexOfNamesTest, IndexLinesEndAtEveryCarriageReturnWhereverTheReadsSplitThem) {
  settings.Destination = kToReportFile;
  ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
  const std::string long_line = "LONG" + std::string(96, 'x');
  std::string bytes = "ZED - a\r\nCR - b\r\r\n" + long_line + "\r\n";
  std::vector<std::string> fillers;
  while (bytes.size() + 60 < 65536) {
    fillers.push_back(fmt::format("FILLER {:05} - f", fillers.size()));
    bytes += fillers.back() + "\r\n";
  }
  // Its CR is the last byte of the first 64 KB read, its LF the first of the next.
  const std::string edge = "EDGE " + std::string(65535 - bytes.size() - 5, 'e');
  bytes += edge + "\r\nLAST - c";
  ASSERT_EQ(bytes[65535], '\r');
  dir.Write("KR.IDX", bytes);
  // ZED, CR, the empty line between CR and CR LF, the long line, the fillers, EDGE and LAST.
  EXPECT_TRUE(BuildIndexOfNames(dir.dos(), static_cast<int32_t>(fillers.size()) + 6, settings,
                                element, block));
  FinishReport(dir.dos(), settings);

  std::string expected =
      "\n" + std::string(34, ' ') + "Index of Names\n\n\nCR - b\n" + edge + "\n";
  for (const std::string& filler : fillers) expected += filler + "\n";
  expected += "LAST - c\n" + long_line.substr(0, 79) + "\nZED - a\n";
  EXPECT_EQ(ReportFileText(), expected);
}

TEST_F(IndexOfNamesTest, EveryReportOfALongRunGetsItsIndexWithOrWithoutExpandedMemory) {
  for (int32_t expanded_kb : {16384, 0}) {
    SetExpandedMemorySize(expanded_kb);
    for (int report = 0; report < 12; ++report) {
      SCOPED_TRACE(testing::Message() << expanded_kb << " KB, report " << report);
      ClearScreen();
      ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
      WriteIndexLines({"B - s", "A - d"});
      BuildIndex(2);
      FinishReport(dir.dos(), settings);
      EXPECT_EQ(IndexOnScreen(), std::vector<std::string>({"A - d", "B - s"}));
    }
  }
}

TEST_F(IndexOfNamesTest, FinishReportRemovesEveryWorkFileAndLeavesTheDatabase) {
  family.Person("Mary", "Jones", 'F');
  WriteDatabase();
  const std::string individuals = dir.Read("INDIV2.DAT");
  settings.Destination = kToPrinter;
  ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
  for (const char* name : kWorkFiles) {
    if (std::string(name) != "KR.IDX") dir.Write(name, " 1 \r\n");
  }
  FinishReport(dir.dos(), settings);
  for (const char* name : kWorkFiles) EXPECT_FALSE(dir.Exists(name)) << name;
  EXPECT_EQ(dir.Read("INDIV2.DAT"), individuals);
  // A report stopped before its index still ejects the page.
  EXPECT_EQ(PrinterText(), "<12>\n");
}

// The failures end the program; the child hands its screen lines back on standard error.
class IndexFailureTest : public IndexOfNamesTest {
 protected:
  static void ReportScreenLinesOnExit() {
    static std::string transcript;
    static const LineTranscript record_lines(
        [](std::string_view line) { transcript += std::string(line) + "\n"; });
    static const ExitCleanup hand_back([] { std::fputs(transcript.c_str(), stderr); });
  }

  void StartWithIndexLines() {
    ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
    WriteIndexLines({"B - s", "A - d"});
    dir.Write("PARENTS.DAT", " 1 \r\n");
  }

  void ExpectNoWorkFiles() {
    for (const char* name : kWorkFiles) EXPECT_FALSE(dir.Exists(name)) << name;
  }
};

TEST_F(IndexFailureTest, NoMemoryForTheArrayEndsTheProgramWithTheMessage) {
  StartWithIndexLines();
  EXPECT_EXIT(
      {
        ReportScreenLinesOnExit();
        SetExpandedMemorySize(0);
        const test::RefusedAllocations refused;
        BuildIndex(2);
      },
      testing::ExitedWithCode(1),
      "An error occurred while creating the array for the index\\.\n"
      "Error was lack of memory, both EMS and RAM\\.\n\n"
      "You did not have sufficient memory to load all your names\\.\n\n"
      "Contact the author for help:\n\n"
      "Kindrex maintainers\n"
      "see the README of your copy for where to report problems\n");
  ExpectNoWorkFiles();
}

TEST_F(IndexFailureTest, NoFreeArraySlotGivesTheCodeOfTheFailure) {
  StartWithIndexLines();
  EXPECT_EXIT(
      {
        ReportScreenLinesOnExit();
        SupportBlock taken;
        taken.ElementSize = 80;
        taken.KindOrKeyPosition = 1;
        taken.CountOrFirst = 1;
        while (ArrayCreate(element, taken) > 0) {
        }
        BuildIndex(2);
      },
      testing::ExitedWithCode(1),
      "An error occurred while creating the array for the index\\.\n"
      "Error was-4 \n\nContact the author for help:\n");
  ExpectNoWorkFiles();
}

TEST_F(IndexFailureTest, ARefusedMappingDuringTheSortEndsTheProgramAfterAKey) {
  StartWithIndexLines();
  EXPECT_EXIT(
      {
        ReportScreenLinesOnExit();
        HeadlessPresenter presenter;
        presenter.Key(13);
        const PresenterScope installed(presenter);
        // Filling the one page and storing the two lines map; the sort's first mapping fails.
        RefuseExpandedMappingsAfter(3);
        BuildIndex(2);
      },
      testing::ExitedWithCode(1), "Insufficient workspace allocated\\.\n\nHit any key to continue\\.\n");
  ExpectNoWorkFiles();
}

}  // namespace
}  // namespace kr
