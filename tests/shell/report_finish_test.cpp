#include <gtest/gtest.h>

#include "common/temp_directory.h"
#include "platform/input.h"
#include "platform/printer_stream.h"
#include "platform/text_screen.h"
#include "relations/report_driver.h"
#include "report/index_of_names.h"
#include "report/report_output.h"
#include "menus/rin_file_reports.h"
#include "shell_test_support.h"
#include "tree/gedcom_tree_source.h"
#include "tree/tree_reader.h"

namespace kr {
namespace {

// The family of John and Mary with their children Ann and Tom, ready for its reports.
class ReportFinishTest : public ::testing::Test {
 protected:
  ReportFinishTest() {
    test::WriteFamilyDatabase(dir.path());
    settings.DatabaseDirectory = dir.dos();
    settings.IndividualCount = 4;
    settings.MarriageCount = 1;
    database = OpenDatabase(dir.dos());
  }

  test::TempDirectory dir;
  RunSettings settings;
  PafDatabase database;
  ElementBuffer element{};
  SupportBlock block;
};

// A printer that fails at the first line of a report is said once, on the bottom row where
// "Hit any key to quit" stood, over no line of the report, and stays there at the close; a
// report without a note has the keys of the close there instead.
TEST_F(ReportFinishTest, APrinterProblemIsSaidOnceOnTheBottomRow) {
  settings.Destination = kToPrinter;
  SetPrinterName(dir.path() + "/missing/printer");

  test::ScriptedScreen screen;
  const ReportOutcome outcome = ReportRelatives(1, database, settings, element, block);
  EXPECT_EQ(outcome.kind, ReportEnd::PrinterFailed);
  EXPECT_EQ(outcome.problem.Whole(),
            "Printer " + dir.path() + "/missing/printer: No such file or directory");
  const auto rows_saying = [](std::string_view text) {
    int rows = 0;
    for (int row = 1; row <= 25; ++row) rows += test::ScreenRow(row).find(text) != std::string::npos;
    return rows;
  };
  const std::vector<std::string> report_rows = [] {
    std::vector<std::string> rows;
    for (int row = 1; row <= 23; ++row) rows.push_back(test::ScreenRow(row));
    return rows;
  }();
  screen.AtWait([&] {
    EXPECT_NE(test::ScreenRow(25).find("missing/printer: No such file or directory; report on "
                                       "screen only."),
              std::string::npos)
        << test::ScreenRow(25);
    EXPECT_EQ(rows_saying("printer"), 1);
    // Nothing of the report is written over at its close.
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(test::ScreenRow(row), report_rows[row - 1]);
    EXPECT_EQ(test::ScreenRow(24), std::string(34, ' ') + "Hit <Enter>");
    screen.keys().Type("\r");
  });
  ReportFinish();

  SetPrinterName(dir.path() + "/printer.out");
  ASSERT_EQ(ReportRelatives(1, database, settings, element, block).kind, ReportEnd::Made);
  screen.AtWait([&] {
    EXPECT_EQ(rows_saying("printer"), 0);
    EXPECT_EQ(test::ScreenRow(25), std::string(24, ' ') + "\u2191\u2193 PgUp PgDn / Find");
    screen.keys().Type("\r");
  });
  ReportFinish();
  SetPrinterName("");
}

// Paging through the report of RIN 1, R on the line of RIN 3 shows how Ann is related to John,
// with the way the report reached her first, paged the same way; Esc goes back to the report, where R on a line without a person rings.
TEST_F(ReportFinishTest, RelationKeyOnAPersonsLineShowsHowThatPersonIsRelated) {

  test::ScriptedScreen screen;
  StartKeepingScreenLines();
  ASSERT_EQ(ReportRelatives(1, database, settings, element, block).kind, ReportEnd::Made);
  screen.AtWait([&] {
    EXPECT_EQ(test::ScreenRow(25), std::string(24, ' ') + "\u2191\u2193 PgUp PgDn / Find  R Relation");
    screen.keys().Type("/Ann Smith\r");
  });
  screen.AtWait([&] {
    EXPECT_NE(test::ScreenRow(25).find("R Relation"), std::string::npos) << test::ScreenRow(25);
    screen.keys().Type("R");
  });
  screen.AtWait([&] {
    EXPECT_EQ(test::ScreenRow(1), "Reached in the report:");
    EXPECT_EQ(test::ScreenRow(2), " John \u2192 his daughter Ann SMITH");
    EXPECT_EQ(test::ScreenRow(4), "How RIN 3 is related to RIN 1");
    EXPECT_EQ(test::ScreenRow(8), "In the report of RIN 1: Children, code d");
    screen.keys().Key(kKeyEsc);
  });
  screen.AtWait([&] {
    EXPECT_NE(test::ScreenRow(25).find("R Relation"), std::string::npos);
    screen.keys().Key(kKeyHome);
  });
  screen.AtWait([&] {
    const int bells = screen.keys().Bells();
    screen.keys().Type("R");
    screen.AtWait([&screen, bells] {
      EXPECT_EQ(screen.keys().Bells(), bells + 1);
      screen.keys().Key(kKeyEnter);
    });
  });
  ReportFinish(&database, &settings);
}

// Two reports kept as a file of RINs keeps them: R on a line of the index of names asks about
// that line's person, and in the second report about its own starting individual.
TEST_F(ReportFinishTest, RelationKeyOnIndexLinesAndInEachReportOfAFile) {

  test::ScriptedScreen screen;
  StartKeepingScreenLines();
  ASSERT_EQ(ReportRelatives(1, database, settings, element, block).kind, ReportEnd::Made);
  ASSERT_EQ(ReportRelatives(2, database, settings, element, block).kind, ReportEnd::Made);
  // From the last line the search goes round to the first report's index line of Tom.
  screen.AtWait([&] { screen.keys().Type("/SMITH, Tom - s\r"); });
  screen.AtWait([&] { screen.keys().Type("R"); });
  screen.AtWait([&] {
    EXPECT_EQ(test::ScreenRow(1), "How RIN 4 is related to RIN 1");
    screen.keys().Key(kKeyEsc);
  });
  screen.AtWait([&] { screen.keys().Type("nR"); });
  screen.AtWait([&] {
    EXPECT_EQ(test::ScreenRow(1), "How RIN 4 is related to RIN 2");
    EXPECT_EQ(test::ScreenRow(5), "In the report of RIN 2: Children, code s");
    screen.keys().Key(kKeyEsc);
  });
  screen.AtWait([&] { screen.keys().Key(kKeyEnter); });
  ReportFinish(&database, &settings);
}

// A file of RINs over a tree held as written: each report in the tree's own letters, the
// entries it does not hold listed after the last, and R at the close over the tree.
TEST_F(ReportFinishTest, AFileOfRinsReportsOnATreeHeldAsWritten) {
  const GedcomTreeSource tree(ReadGedcomTree("0 HEAD\n1 CHAR UTF-8\n"
                                             "0 @I1@ INDI\n1 NAME Jan /Dąbrowski/\n1 SEX M\n"
                                             "1 FAMS @F1@\n"
                                             "0 @I2@ INDI\n1 NAME 太郎 /山田/\n1 SEX M\n"
                                             "1 FAMC @F1@\n"
                                             "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 TRLR\n")
                                  .tree);
  dir.Write("INPUT.RIN", "2 9\r\n");
  test::ScriptedScreen screen;
  screen.AtWait([&] { screen.keys().Type("\r"); });
  StartKeepingScreenLines();
  ASSERT_TRUE(ReportsFromFile(tree, settings, element, block));
  const std::string text = ScreenText();
  EXPECT_NE(text.find("     1.  Jan DĄBROWSKI"), std::string::npos) << text;
  EXPECT_NE(text.find("RIN 9 is not in this database (RINs 1 to 2); skipped."),
            std::string::npos)
      << text;
  screen.AtWait([&] { screen.keys().Type("/jan\rR"); });
  screen.AtWait([&] {
    EXPECT_EQ(test::ScreenRow(1), "Reached in the report:");
    EXPECT_EQ(test::ScreenRow(2).rfind(" 太郎 → his father Jan", 0), 0u) << test::ScreenRow(2);
    screen.keys().Key(kKeyEsc);
  });
  screen.AtWait([&] { screen.keys().Key(kKeyEnter); });
  ReportFinish(tree, settings);
}

}  // namespace
}  // namespace kr
