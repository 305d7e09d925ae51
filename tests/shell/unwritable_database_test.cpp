// A database directory that cannot be written is reported on all the same: the report keeps
// its work files and KR.IDX in memory, under the same names and with the same contents, and
// gives the report a writable directory gives. The tests run as root, who may write
// everywhere: refused file calls stand for a directory the user may not write to.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "commands/command_line_mode.h"
#include "commands/relation_command.h"
#include "common/refused_file_calls.h"
#include "common/temp_directory.h"
#include "menus/main_flow.h"
#include "shell_test_support.h"

namespace kr {
namespace {

namespace fs = std::filesystem;

class UnwritableDatabaseTest : public ::testing::Test {
 protected:
  UnwritableDatabaseTest() {
    fs::create_directories(root_.path() + "/bin");
    test::WriteFamilyDatabase(Family());
  }
  std::string Family() const { return root_.path() + "/family"; }
  // Every name a change of the directory would give it: creating, renaming, removing.
  void RefuseWrites() {
    refused_.emplace([family = Family()](test::FileCall op, const std::string& path) {
      return op != test::FileCall::OpenRead && path.starts_with(family);
    });
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Family())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  // The reports of RINs 1 and 3 into a file beside the database.
  std::string Reports(const std::string& file_name) {
    CommandLineRequest request;
    request.reports = {"1", "3"};
    request.output_file = root_.path() + "/" + file_name;
    request.directory = Family();
    EXPECT_EQ(RunCommandLineReports(request), 0);
    return root_.Read(file_name);
  }

  test::TempDirectory root_;
  std::optional<test::RefusedFileCalls> refused_;
};

TEST_F(UnwritableDatabaseTest, TheCommandLineReportsAsInAWritableDirectoryAndLeavesItAsItWas) {
  const std::string writable = Reports("writable.txt");
  const std::set<std::string> before = Names();
  RefuseWrites();
  const std::string unwritable = Reports("unwritable.txt");
  EXPECT_EQ(unwritable, writable);
  EXPECT_NE(unwritable.find("Index of Names"), std::string::npos) << unwritable;
  EXPECT_NE(unwritable.find("SMITH, Ann - INDEX BASED ON THIS INDIVIDUAL<<<"), std::string::npos);
  EXPECT_EQ(Names(), before);
}

TEST_F(UnwritableDatabaseTest, TheRelationOfTwoPeopleIsAnswered) {
  RefuseWrites();
  RelationRequest request;
  request.a = "1";
  request.b = "3";
  request.directory = Family();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunRelationCommand(request), 0);
  const std::string answer = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(answer.find("In the report of RIN 1: Children, code d"), std::string::npos) << answer;
}

TEST_F(UnwritableDatabaseTest, TheMenusTakeTheDatabaseAndReportOnIt) {
  RefuseWrites();
  test::ScriptedScreen screen;
  screen.keys().Type("111\r");
  screen.AtWait([&] { screen.keys().Type("y"); });
  screen.AtWait([&] {
    EXPECT_EQ(test::ScreenSlice(24, 35, 11), "Hit <Enter>");
    EXPECT_NE(test::ScreenRow(1).find("Relatives of John SMITH (1)"), std::string::npos)
        << test::ScreenRow(1);
    screen.keys().Type("\r0");
  });
  int status = -1;
  EXPECT_FALSE(test::RunUntilWaiting(
      [&] { status = RunMainFlow(Family(), root_.path() + "/bin/kinrel"); }));
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace kr
