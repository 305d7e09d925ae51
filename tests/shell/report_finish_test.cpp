#include <gtest/gtest.h>

#include "common/temp_directory.h"
#include "platform/printer_stream.h"
#include "platform/text_screen.h"
#include "relations/report_driver.h"
#include "report/index_of_names.h"
#include "shell/rin_file_reports.h"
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
  ASSERT_EQ(ReportRelatives(1, database, record, settings, element, block), 0);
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

}  // namespace
}  // namespace kr
