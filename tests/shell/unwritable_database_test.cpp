// A database directory that cannot be written is said before any report is asked for, in the
// menus and on the command line. The tests run as root, who may write everywhere: the failure
// hook stands for a directory the user may not write to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/temp_directory.h"
#include "platform/dos_files.h"
#include "commands/command_line_mode.h"
#include "menus/main_flow.h"
#include "shell_test_support.h"

namespace kr {
namespace {

class UnwritableDatabaseTest : public ::testing::Test {
 protected:
  UnwritableDatabaseTest() {
    std::filesystem::create_directories(root_.path() + "/bin");
    test::WriteFamilyDatabase(Family());
    SetFileFailureHook([family = Family()](FileOp op, const std::string& path) {
      return op == FileOp::Create && path.starts_with(family);
    });
  }
  ~UnwritableDatabaseTest() override { SetFileFailureHook({}); }
  std::string Family() const { return root_.path() + "/family"; }

  test::TempDirectory root_;
};

TEST_F(UnwritableDatabaseTest, TheMenusSaySoOnceTheDatabaseIsChosenAndAskForAnother) {
  test::ScriptedScreen screen;
  screen.AtWait([&] {
    EXPECT_EQ(test::ScreenRow(1),
              "The directory you have selected cannot be written to, and the report keeps its");
    EXPECT_EQ(test::ScreenRow(2),
              "work files there.  Copy the database to a directory you may write to, and");
    EXPECT_EQ(test::ScreenRow(3), "select that one.");
    EXPECT_EQ(test::ScreenRow(4), "");
    EXPECT_EQ(test::ScreenRow(5), "Hit any key to try again.");
    screen.keys().Type(" ");
  });
  screen.AtWait([&] {
    // The database window, not the output menu: the command tail is not tried again.
    EXPECT_EQ(test::ScreenSlice(9, 20, 20), "║ 1. Open a database");
    screen.keys().Type("0");
  });
  int status = -1;
  EXPECT_FALSE(test::RunUntilWaiting(
      [&] { status = RunMainFlow(Family(), root_.path() + "/bin/kinrel"); }));
  EXPECT_EQ(status, 0);
}

TEST_F(UnwritableDatabaseTest, TheCommandLineSaysSoBeforeAnyReportAndFails) {
  CommandLineRequest request;
  request.reports = {"1", "3"};
  request.output_file = root_.path() + "/relatives.txt";
  request.directory = Family();
  ::testing::internal::CaptureStderr();
  const int status = RunCommandLineReports(request);
  const std::string messages = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(messages, "kinrel: " + Family() +
                          ": the database directory cannot be written, and the report keeps its "
                          "work files there; copy the database to a directory you may write to\n");
  EXPECT_FALSE(root_.Exists("relatives.txt"));
}

}  // namespace
}  // namespace kr
