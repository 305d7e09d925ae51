// Reports that meet in one database directory: several processes at once, a report waiting
// for another, and the menus' way out of the wait.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/temp_directory.h"
#include "common/kinrel_process.h"
#include "platform/input.h"
#include "menus/main_flow.h"
#include "shell_test_support.h"

namespace kr {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The demo database: large enough that reports started together overlap.
class SharedDirectoryTest : public ::testing::Test {
 protected:
  SharedDirectoryTest() {
    fs::create_directories(Database());
    for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}) {
      fs::copy_file(fs::path(KR_EXAMPLES_DIR) / "demo" / name, fs::path(Database()) / name);
    }
  }
  ~SharedDirectoryTest() override { Unlock(); }
  std::string Database() const { return dir_.path() + "/family"; }
  std::string Path(const std::string& name) const { return dir_.path() + "/" + name; }
  // The database held as a report holds it.
  void Lock() {
    lock_fd_ = open(Database().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(lock_fd_, LOCK_EX), 0);
  }
  void Unlock() {
    if (lock_fd_ >= 0) close(lock_fd_);
    lock_fd_ = -1;
  }

  test::TempDirectory dir_;
  int lock_fd_ = -1;
};

std::vector<std::string> SeveralReports() {
  std::vector<std::string> args;
  for (const char* rin : {"1", "7", "3", "12", "1"}) args.insert(args.end(), {"--report", rin});
  return args;
}

TEST_F(SharedDirectoryTest, ReportsStartedTogetherOnOneDirectoryAreEachTheWholeReport) {
  std::vector<std::string> lone_args = SeveralReports();
  lone_args.insert(lone_args.end(), {"--output", Path("lone.txt"), Database()});
  const test::Finished lone = test::RunKinrel(dir_, lone_args);
  ASSERT_EQ(lone.status, 0) << lone.err;
  const std::string expected = dir_.Read("lone.txt");
  ASSERT_EQ(test::Count(expected, "Index of Names"), 5u);

  constexpr int kRuns = 8;
  std::vector<pid_t> runs;
  for (int n = 0; n < kRuns; ++n) {
    std::vector<std::string> args = SeveralReports();
    args.insert(args.end(), {"--output", Path("report" + std::to_string(n)), Database()});
    runs.push_back(test::StartKinrel(dir_, args, Path("out" + std::to_string(n)),
                                     Path("err" + std::to_string(n))));
  }
  for (int n = 0; n < kRuns; ++n) {
    EXPECT_EQ(test::WaitFor(runs[n]), 0) << dir_.Read("err" + std::to_string(n));
    EXPECT_EQ(dir_.Read("err" + std::to_string(n)), "");
    EXPECT_TRUE(dir_.Read("report" + std::to_string(n)) == expected) << "run " << n;
  }
  EXPECT_TRUE(test::ReportFilesLeft(Database()).empty());
}

// Files a dead report left are removed only by the report that holds the directory: while
// another holds it they may be that one's live work.
TEST_F(SharedDirectoryTest, AReportWaitsForTheOneUsingTheDirectoryThenClearsWhatIsLeft) {
  Lock();
  dir_.Write("family/KR.IDX", "SOMEBODY ELSE\r\n");
  dir_.Write("family/SPOUSE.DAT", " 9 \r\n");
  const pid_t run = test::StartKinrel(dir_, {"--report", "1", "--lock-wait", "30", Database()});
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(dir_.Read("family/KR.IDX"), "SOMEBODY ELSE\r\n");
  EXPECT_EQ(test::ReportFilesLeft(Database()).size(), 2u);
  Unlock();
  EXPECT_EQ(test::WaitFor(run), 0) << dir_.Read("stderr");
  EXPECT_EQ(test::Count(dir_.Read("stdout"), "Index of Names"), 1u);
  EXPECT_EQ(dir_.Read("stdout").find("SOMEBODY ELSE"), std::string::npos);
  EXPECT_TRUE(test::ReportFilesLeft(Database()).empty());
}

TEST_F(SharedDirectoryTest, TheCommandLineGivesUpAtTheWaitLimitWithStatus1) {
  Lock();
  dir_.Write("report.txt", "an earlier report");
  const auto start = std::chrono::steady_clock::now();
  const test::Finished finished = test::RunKinrel(
      dir_, {"--report", "1", "--report", "2", "--lock-wait", "1", Database()});
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(finished.status, 1);
  EXPECT_NE(finished.err.find("the report of RIN 1 was not made: Another report used "
                              "this database for 1 s"),
            std::string::npos)
      << finished.err;
  // Standard output carries reports only; what went wrong is said on standard error.
  EXPECT_EQ(finished.out, "");
  EXPECT_GE(waited, 1s);
  EXPECT_LT(waited, 30s);

  const test::Finished bad = test::RunKinrel(dir_, {"--report", "1", "--lock-wait", "x", Database()});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--lock-wait"), std::string::npos) << bad.err;
}

// A database file gone between two reports of one run: the second report fails and says which
// file, instead of listing everybody without a name or without relations.
TEST_F(SharedDirectoryTest, ADatabaseFileThatVanishesBetweenReportsFailsTheReport) {
  for (const char* name : {"NAME2.DAT", "INDIV2.DAT", "MARR2.DAT"}) {
    SCOPED_TRACE(name);
    fs::remove(Path("report.txt"));
    int pipe_ends[2];
    ASSERT_EQ(pipe2(pipe_ends, O_CLOEXEC), 0);
    const pid_t run = test::StartKinrel(
        dir_, {"--rin-file", "/dev/stdin", "--output", Path("report.txt"), Database()}, {}, {},
        "/dev/fd/" + std::to_string(pipe_ends[0]));
    close(pipe_ends[0]);
    ASSERT_EQ(write(pipe_ends[1], "1\n", 2), 2);
    for (auto deadline = std::chrono::steady_clock::now() + 30s;
         test::Count(dir_.Read("report.txt"), "Index of Names") == 0 &&
         std::chrono::steady_clock::now() < deadline;) {
      std::this_thread::sleep_for(5ms);
    }
    const fs::path file = fs::path(Database()) / name;
    fs::rename(file, Path("kept"));
    ASSERT_EQ(write(pipe_ends[1], "1\n", 2), 2);
    close(pipe_ends[1]);
    EXPECT_EQ(test::WaitFor(run), 1);
    EXPECT_NE(dir_.Read("stderr").find(std::string(name) + " cannot be read in "),
              std::string::npos)
        << dir_.Read("stderr");
    EXPECT_EQ(test::Count(dir_.Read("report.txt"), "Index of Names"), 1u);
    fs::rename(Path("kept"), file);
  }
}

// The database directory removed at some moment of a report: whatever the report then does,
// it never ends with status 0 unless its report file is the whole report.
TEST_F(SharedDirectoryTest, ADirectoryRemovedUnderAReportIsNeverASuccessWithAWrongReport) {
  const test::Finished lone =
      test::RunKinrel(dir_, {"--report", "1", "--output", Path("lone.txt"), Database()});
  ASSERT_EQ(lone.status, 0) << lone.err;
  const std::string expected = dir_.Read("lone.txt");
  const std::string copy = Path("copy");
  for (int run = 0; run < 20; ++run) {
    fs::copy(Database(), copy);
    const pid_t pid =
        test::StartKinrel(dir_, {"--report", "1", "--output", Path("report.txt"), copy});
    std::this_thread::sleep_for(std::chrono::milliseconds(run * 3));
    // The report may create a file in it while it goes.
    std::error_code error;
    while (fs::remove_all(copy, error), error) std::this_thread::sleep_for(1ms);
    const int status = test::WaitFor(pid);
    EXPECT_TRUE(status == 0 || status == 1 || status == 2) << "run " << run << " status " << status;
    if (status == 0) {
      EXPECT_TRUE(dir_.Read("report.txt") == expected) << "run " << run;
    }
  }
}

TEST_F(SharedDirectoryTest, EscLeavesTheMenusWaitWithoutAReport) {
  Lock();
  test::ScriptedScreen screen;
  // Screen output, a known RIN, the confirmation, then Esc while the report waits.
  screen.keys().Type("113\r");
  screen.AtWait([&] { screen.keys().Key(kKeyF1); });
  screen.AtWait([&] {
    screen.keys().Type("y");
    screen.keys().Key(kKeyEsc);
  });
  screen.AtWait([&] {
    EXPECT_EQ(test::ScreenRow(25),
              "Another report is using this database; this report was not made.");
    EXPECT_EQ(test::ScreenSlice(24, 35, 11), "Hit <Enter>");
  });
  fs::create_directories(dir_.path() + "/bin");
  test::RunUntilWaiting([&] { RunMainFlow(Database(), dir_.path() + "/bin/kinrel"); });
  EXPECT_FALSE(screen.keys().StepsLeft());
  EXPECT_TRUE(test::ReportFilesLeft(Database()).empty());
}

}  // namespace
}  // namespace kr
