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

namespace kr {
namespace {

// A printer that fails at the first line of a long report has its message scrolled away by the
// report; the close of the report shows it again, below the report's lines, and only once.
TEST(ReportFinishTest, APrinterProblemIsShownAgainBeforeTheKeyWait) {
  test::TempDirectory dir;
  test::WriteFamilyDatabase(dir.path());
  RunSettings settings;
  settings.DatabaseDirectory = dir.dos();
  settings.IndividualCount = 4;
  settings.MarriageCount = 1;
  settings.Destination = kToPrinter;
  SetPrinterName(dir.path() + "/missing/printer");
  PafDatabase database = OpenDatabase(dir.dos());
  IndividualRecord record;
  ElementBuffer element{};
  SupportBlock block;

  test::ScriptedScreen screen;
  ASSERT_EQ(ReportRelatives(1, database, settings, element, block), 0);
  const std::string message_row = test::ScreenRow(23);
  screen.AtWait([&] {
    EXPECT_NE(test::ScreenRow(25).find("missing/printer: No such file or directory"),
              std::string::npos)
        << test::ScreenRow(25);
    // Nothing of the report is written over at its close.
    EXPECT_EQ(test::ScreenRow(23), message_row);
    EXPECT_EQ(test::ScreenRow(24), std::string(34, ' ') + "Hit <Enter>");
    screen.keys().Type("\r");
  });
  ReportFinish();

  screen.AtWait([&] {
    EXPECT_EQ(test::ScreenRow(25).find("missing/printer"), std::string::npos);
    screen.keys().Type("\r");
  });
  ReportFinish();
  SetPrinterName("");
}

// Paging through the report of RIN 1, R on the line of RIN 3 shows how Ann is related to John,
// paged the same way; Esc goes back to the report, where R on a line without a person rings.
TEST(ReportFinishTest, RelationKeyOnAPersonsLineShowsHowThatPersonIsRelated) {
  test::TempDirectory dir;
  test::WriteFamilyDatabase(dir.path());
  RunSettings settings;
  settings.DatabaseDirectory = dir.dos();
  settings.IndividualCount = 4;
  settings.MarriageCount = 1;
  PafDatabase database = OpenDatabase(dir.dos());
  IndividualRecord record;
  ElementBuffer element{};
  SupportBlock block;

  test::ScriptedScreen screen;
  StartKeepingScreenLines();
  ASSERT_EQ(ReportRelatives(1, database, settings, element, block), 0);
  screen.AtWait([&] { screen.keys().Type("/Ann Smith\r"); });
  screen.AtWait([&] {
    EXPECT_NE(test::ScreenRow(25).find("R Relation"), std::string::npos) << test::ScreenRow(25);
    screen.keys().Type("R");
  });
  screen.AtWait([&] {
    EXPECT_EQ(test::ScreenRow(1), "How RIN 3 is related to RIN 1");
    EXPECT_EQ(test::ScreenRow(5), "In the report of RIN 1: Children, code d");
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
  ReportFinish(&database, &settings, 1);
}

}  // namespace
}  // namespace kr
