// Links planted in a shared database directory under the names of the files the program makes
// there: the report, "S. Save configuration" and the default report file never write or create
// anything outside the directory.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/kinrel_process.h"
#include "common/temp_directory.h"
#include "e2e/tmux_session.h"
#include "report/report_files.h"

namespace kr {
namespace {

namespace fs = std::filesystem;

// The three ways a planted name can lead out of the database directory. Writing through a dangling
// link would create its target, writing through a link to a file would change that file, and a
// hard link is the file itself under a second name, so a test for symbolic links does not find it.
enum class Plant { DanglingLink, LinkToAFile, HardLink };

std::vector<std::string> PlantedNames() {
  std::vector<std::string> names(kReportFileNames.begin(), kReportFileNames.end());
  names.push_back("KINREL.CFG");
  names.push_back("PRINT.DAT");
  return names;
}

// Every file under root, with its contents.
std::vector<std::pair<std::string, std::string>> Contents(const test::TempDirectory& dir,
                                                          const std::string& root) {
  // The order of a directory iterator is unspecified, so the list is sorted before it is returned.
  // Two snapshots then compare equal exactly when names and contents are the same.
  std::vector<std::pair<std::string, std::string>> contents;
  for (const auto& entry : fs::directory_iterator(dir.path() + "/" + root)) {
    const std::string name = root + "/" + entry.path().filename().string();
    contents.emplace_back(name, dir.Read(name));
  }
  std::sort(contents.begin(), contents.end());
  return contents;
}

// Gives each test its own temporary tree, with the database in db and the files to be protected in
// outside. Both lie under one temporary directory, because a hard link cannot cross file systems.
class PlantedLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Database());
    fs::create_directories(Outside());
    fs::create_directories(dir_.path() + "/bin");
    fs::copy_file(KR_BINARY_PATH, dir_.path() + "/bin/kinrel");
    for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}) {
      fs::copy_file(fs::path(KR_EXAMPLES_DIR) / "demo" / name, fs::path(Database()) / name);
    }
  }
  std::string Database() const { return dir_.path() + "/db"; }
  std::string Outside() const { return dir_.path() + "/outside"; }

  // name in the database directory made to lead to outside/<name>.
  void PlantOne(Plant plant, const std::string& name) {
    // Removing a symbolic link or a hard link takes away only the name in db; the file in outside
    // stays. Errors are ignored because a running report may create or delete the same name
    // between these steps. The link is then not made, and the planter thread tries again on its
    // next round.
    const std::string planted = Database() + "/" + name;
    const std::string victim = Outside() + "/" + name;
    std::error_code ignored;
    fs::remove(planted, ignored);
    if (plant == Plant::DanglingLink) {
      fs::create_symlink(victim, planted, ignored);
      return;
    }
    // An existing victim is never written again. Were it reset to "kept: PRINT.DAT" at each
    // planting, a change made by the program could be wiped out before the snapshots are compared.
    if (!fs::exists(victim)) dir_.Write("outside/" + name, "kept: " + name);
    if (plant == Plant::LinkToAFile) {
      fs::create_symlink(victim, planted, ignored);
    } else {
      fs::create_hard_link(victim, planted, ignored);
    }
  }

  test::TempDirectory dir_;
};

// The menus: the printer settings saved, then a report to the default report file.
void SaveSettingsAndReportToTheDefaultFile(test::TmuxSession& session, const std::string& program,
                                           const std::string& database) {
  // Each wait names text of the screen that must be up before the next keys go in; otherwise they
  // could reach the wrong menu. A failed ASSERT leaves only this function, so the caller still
  // runs its own checks.
  session.RunReported("LC_ALL=C.UTF-8 " + test::ShellQuote(program) + " " +
                      test::ShellQuote(database));
  ASSERT_TRUE(session.WaitForText("What is the location of the output?"));
  session.SendKeys({"2"});
  ASSERT_TRUE(session.WaitForText("Output to the printer will be:"));
  session.SendKeys({"S"});
  session.SendKeys({"0"});
  ASSERT_TRUE(session.WaitForText("Identify Starting Individual"));
  session.SendKeys({"4"});
  ASSERT_TRUE(session.WaitForText("What is the location of the output?"));
  session.SendKeys({"3"});
  ASSERT_TRUE(session.WaitForText("Location and name of file:"));
  session.SendKeys({"Enter"});
  // The question is expected for all three kinds of plant, so a dangling link must count as an
  // existing file too.
  ASSERT_TRUE(session.WaitForText("already exists.  Overwrite it"));
  session.SendKeys({"y"});
  ASSERT_TRUE(session.WaitForText("Identify Starting Individual"));
  session.SendKeys({"1"});
  ASSERT_TRUE(session.WaitForText("Which RIN?"));
  session.Type("1");
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("Is this the individual? (Y/N)"));
  session.SendKeys({"y"});
  ASSERT_TRUE(session.WaitForText("Hit <Enter>"));
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("Identify Starting Individual"));
  session.SendKeys({"0"});
  EXPECT_TRUE(session.WaitForRestoredExit(0));
}

TEST_F(PlantedLinksTest, NothingOutsideTheDirectoryIsWrittenOrCreatedThroughAPlantedName) {
  if (!test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  // A report on the untouched database comes first, so that a broken setup stops the test here and
  // is not taken for an effect of the links.
  const test::Finished lone = test::RunKinrel(dir_, {"--report", "1", Database()});
  ASSERT_EQ(lone.status, 0) << lone.err;
  const struct {
    Plant plant;
    const char* shown;
  } plants[] = {{Plant::DanglingLink, "a link to nothing"},
                {Plant::LinkToAFile, "a link to a file"},
                {Plant::HardLink, "a second name of a file"}};
  // The order of the rows matters: the dangling links come first, while outside is still empty.
  // The later rows leave files there that a link of the same name would reach.
  for (const auto& row : plants) {
    SCOPED_TRACE(row.shown);
    for (const std::string& name : PlantedNames()) PlantOne(row.plant, name);
    // Taken after planting, since planting itself writes the victims. For the dangling links the
    // snapshot is empty, so a single file created through one of them breaks the comparison.
    const auto outside_before = Contents(dir_, "outside");

    // The work files and KR.IDX by a report on the command line, a report file named in the
    // directory with them.
    const test::Finished finished =
        test::RunKinrel(dir_, {"--report", "1", "--output", Database() + "/PRINT.DAT", Database()});
    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_NE(dir_.Read("db/PRINT.DAT").find("Index of Names"), std::string::npos);
    EXPECT_EQ(Contents(dir_, "outside"), outside_before);
    EXPECT_TRUE(test::ReportFilesLeft(Database()).empty())
        << ::testing::PrintToString(test::ReportFilesLeft(Database()));

    // KINREL.CFG and the default PRINT.DAT by the menus.
    PlantOne(row.plant, "PRINT.DAT");
    // A new session for each row starts with an empty screen, so no wait can be met by text left
    // from the row before.
    test::TmuxSession session;
    ASSERT_TRUE(session.Started());
    SaveSettingsAndReportToTheDefaultFile(session, dir_.path() + "/bin/kinrel", Database());
    EXPECT_EQ(Contents(dir_, "outside"), outside_before);
    // Both checks are needed: hard_link_count follows a symbolic link and would report the count
    // of its target. A planted hard link counts 2, one name in db and one in outside, so 1 means
    // that the name now has a file to itself.
    EXPECT_FALSE(fs::is_symlink(Database() + "/KINREL.CFG"));
    EXPECT_EQ(fs::hard_link_count(Database() + "/KINREL.CFG"), 1u);
    // The planted text "kept: KINREL.CFG" has no line end, so a CR LF pair shows that the settings
    // were really saved under this name.
    EXPECT_NE(dir_.Read("db/KINREL.CFG").find("\r\n"), std::string::npos);
    EXPECT_EQ(fs::hard_link_count(Database() + "/PRINT.DAT"), 1u);
    EXPECT_NE(dir_.Read("db/PRINT.DAT").find("Relatives of"), std::string::npos);
  }
}

// Names planted again and again while reports run: whatever the reports make of it, the files
// outside stay as they were and nothing appears next to them.
TEST_F(PlantedLinksTest, NamesPlantedWhileReportsRunNeverLeadOutside) {
  for (Plant plant : {Plant::LinkToAFile, Plant::DanglingLink, Plant::HardLink}) {
    for (std::string_view name : kReportFileNames) PlantOne(plant, std::string(name));
    const auto outside_before = Contents(dir_, "outside");
    std::vector<std::string> args;
    // Thirty pairs make 60 arguments for a single process, which gives the planter many chances to
    // swap a name in the middle of a report.
    for (int n = 0; n < 30; ++n) args.insert(args.end(), {"--report", "1"});
    args.insert(args.end(), {"--output", dir_.path() + "/report.txt", Database()});
    const pid_t run = test::StartKinrel(dir_, args);
    std::atomic<bool> done = false;
    // The thread uses locals of this loop by reference, so it must be joined before they go out of
    // scope. An ASSERT between here and the join would return with the thread still joinable and
    // end the whole test program.
    std::thread planter([&] {
      while (!done) {
        for (std::string_view name : kReportFileNames) PlantOne(plant, std::string(name));
      }
    });
    test::WaitFor(run);
    // The planter stops only after the process has ended, and the join comes before the snapshot,
    // so nothing is being planted while outside is read. The exit status is not checked, because a
    // report may fail under these conditions.
    done = true;
    planter.join();
    EXPECT_EQ(Contents(dir_, "outside"), outside_before);
  }
}

}  // namespace
}  // namespace kr
