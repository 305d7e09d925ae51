// The command-line mode as a script uses it: the real program, its exit status, what it prints
// on standard output and standard error, and what it leaves in the database directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/temp_directory.h"
#include "common/family_builder.h"
#include "common/kinrel_process.h"

namespace kr {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::Count;
using test::Finished;
using test::ReportFilesLeft;
using test::RunKinrel;
using test::StartKinrel;
using test::StartLimitedKinrel;
using test::WaitFor;

// 1 John Smith and 2 Mary Jones with their children 3 Ann and 4 Tom; 5 is a deleted record.
class CommandLineTest : public ::testing::Test {
 protected:
  // Persons get their RINs in the order they are added, and the tests name them by those numbers.
  // Adding someone before the others would shift every RIN used below.
  CommandLineTest() {
    fs::create_directories(Database());
    FamilyBuilder family;
    const int32_t john = family.Person("John", "Smith", 'M', "1820");
    const int32_t mary = family.Person("Mary", "Jones", 'F');
    // Elements in braces are evaluated from left to right, so Ann is added before Tom and gets 3.
    // Arguments in plain parentheses would have no such order.
    family.Marry(john, mary, {family.Person("Ann", "Smith", 'F'), family.Person("Tom", "Smith", 'M')});
    // The 'D' in the place of the sex makes this the deleted record.
    family.Person("Gone", "Away", 'D');
    // A constructor cannot use the ASSERT macros, which contain a return, so a failed write is
    // recorded and the test goes on.
    EXPECT_TRUE(family.Write(Database()));
  }
  // The database has a directory of its own, so that reports, RIN files and copies written
  // straight into dir_ do not lie among its files.
  std::string Database() const { return dir_.path() + "/family"; }
  std::string Path(const std::string& name) const { return dir_.path() + "/" + name; }
  // Runs the program to its end. Its output is also left in dir_ as the files stdout and stderr,
  // which the tests that list or read that directory count on.
  Finished Kinrel(const std::vector<std::string>& args) { return RunKinrel(dir_, args); }

  test::TempDirectory dir_;
};

TEST_F(CommandLineTest, ABadDatabaseOrBadOptionsEndWithStatus2AndSayWhy) {
  fs::create_directories(Path("empty"));
  fs::create_directories(Path("names_only"));
  fs::copy_file(Database() + "/NAME2.DAT", Path("names_only/NAME2.DAT"));
  dir_.Write("plain_file", "text");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--report", "1", Path("missing")}, "missing: no such directory"},
      {{"--report", "1", Path("plain_file")}, "plain_file: not a directory"},
      {{"--report", "1", Path("empty")}, "holds no NAME2.DAT"},
      {{"--report", "1", Path("names_only")}, "holds no INDIV2.DAT"},
      {{"--report", Database()}, ""},
      {{"--bogus", "--report", "1", Database()}, "kinrel: The following argument was not expected: --bogus"},
      {{"--report", "1", "--output", Path("x"), "--printer", Path("p"), Database()},
       "kinrel: --output excludes --printer"},
      {{"--report", "1", "--rin-file", Path("missing.rin"), Database()},
       "missing.rin: cannot read the RIN file"},
      {{"--report", "1", "--rin-file", dir_.path(), Database()}, "the RIN file is a directory"},
      {{"--report", "1", "--output", Path("missing/report.txt"), Database()},
       "report.txt: cannot create the report file: no such directory"},
      {{"--report", "1", "--output", Path("empty"), Database()}, "a directory, not a file"},
      {{"--drive", "D", "--report", "1", "D:\\"}, "--drive D: give a letter"},
      {{"--drive", "D=" + Path("missing"), "--report", "1", "D:\\"}, "an existing directory"},
      {{"--report", "1", "Q:\\"}, "no such directory"},
      {{"--report", "1", "--lock-wait", "-1", Database()}, "--lock-wait: give a whole number"},
      {{"--report", "1", "--lock-wait", "1.5", Database()}, "--lock-wait: give a whole number"},
      // Without a report to run they would start the menus, which pass them over.
      {{"--output", Path("report.txt"), Database()}, "the menus ask where a report goes"},
      {{"--format", "json", Database()}, "the menus ask where a report goes"},
      // A page or a PDF is one report's document; a second one appended would not be read.
      {{"--report", "1", "--report", "2", "--format", "html", Database()}, "give one --report"},
      {{"--report", "1", "--rin-file", Path("rins"), "--output", Path("r.pdf"), Database()},
       "give one --report"},
      {{"--relation", "1", "2", "--format", "pdf", Database()}, "--format pdf is for"},
      {{"--report", "1", "--format", "html", "--printer", Path("p"), Database()},
       "not to a printer"},
  };
  for (const Case& c : cases) {
    const Finished finished = Kinrel(c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(finished.status, 2) << shown;
    EXPECT_NE(finished.err.find(c.message), std::string::npos) << shown << "\n" << finished.err;
    EXPECT_EQ(Count(finished.out, "Relatives of"), 0u) << shown;
    EXPECT_LT(finished.err.size(), 200u) << shown << "\n" << finished.err;
  }
}

// Every command opens what it is given the same way: a GEDCOM file, and of two directories
// that differ in letter case the one written (a name that exists nowhere as written is read by
// the DOS rules, whose letter case matches any spelling).
TEST_F(CommandLineTest, EveryCommandOpensItsDatabaseTheSameWay) {
  setenv("XDG_CACHE_HOME", Path("cache").c_str(), 1);
  dir_.Write("tree.ged", "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Ash/\n1 SEX F\n"
                         "1 FAMC @F1@\n0 @I2@ INDI\n1 NAME Bob /Ash/\n1 SEX M\n1 FAMS @F1@\n"
                         "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n0 TRLR\n");
  fs::create_directories(Path("Fam"));
  fs::create_directories(Path("fam"));
  FamilyBuilder one;
  one.Person("Only", "Other", 'F');
  ASSERT_TRUE(one.Write(Path("Fam")));
  for (const char* file : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}) {
    fs::copy_file(Database() + "/" + file, Path("fam/") + file);
  }
  struct Case {
    std::vector<std::string> args;
    std::string out;  // a part of standard output
  };
  const std::vector<Case> cases = {
      {{"--report", "1", Path("tree.ged")}, "Relatives of Ann ASH (1)"},
      {{"--relation", "1", "2", Path("tree.ged")}, "2.  Bob ASH"},
      {{"--export", "/dev/stdout", Path("tree.ged")}, "1 NAME Bob /Ash/"},
      {{"--report", "1", Path("fam")}, "Relatives of John SMITH (1)"},
      {{"--relation", "1", "3", Path("fam")}, "Ann SMITH"},
      {{"--export", "/dev/stdout", Path("fam")}, "1 NAME Mary /Jones/"},
      {{"--report", "1", Path("Fam")}, "Relatives of Only OTHER (1)"},
      {{"--relation", "1", "3", Path("FAMILY")}, "Ann SMITH"},
  };
  for (const Case& c : cases) {
    const Finished finished = Kinrel(c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(finished.status, 0) << shown << "\n" << finished.err;
    EXPECT_NE(finished.out.find(c.out), std::string::npos) << shown << "\n" << finished.out;
  }
  unsetenv("XDG_CACHE_HOME");
}

TEST_F(CommandLineTest, AnImportPrintsItsSummaryAndItsReportsRun) {
  dir_.Write("tree.ged",
             "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Åse /Berg/\n1 SEX F\n0 TRLR\n");
  const Finished imported = Kinrel({"--import", Path("tree.ged"), Path("new/tree")});
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("      1 individual\n"), std::string::npos) << imported.out;
  const Finished report = Kinrel({"--report", "1", Path("new/tree")});
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_NE(report.out.find("Relatives of Åse BERG (1)"), std::string::npos) << report.out;

  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> refused = {
      {{"--import", Path("tree.ged"), Database()}, "give --force to replace its files"},
      {{"--import", Path("missing.ged"), Path("other")}, "missing.ged: cannot read it"},
      {{"--import", Path("tree.ged")}, "kinrel: --import requires DIR"},
      {{"--force", Database()}, "kinrel: --force requires --import"},
      {{"--import", Path("tree.ged"), "--report", "1", Database()}, "--report excludes --import"},
      {{"--import", Path("tree.ged"), "--export", Path("x.ged"), Path("other")},
       "--export excludes --import"},
  };
  for (const Case& c : refused) {
    const Finished finished = Kinrel(c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(finished.status, 2) << shown;
    EXPECT_NE(finished.err.find(c.message), std::string::npos) << shown << "\n" << finished.err;
  }
  EXPECT_FALSE(fs::exists(Path("other")));
  const Finished forced = Kinrel({"--import", Path("tree.ged"), "--force", Database()});
  EXPECT_EQ(forced.status, 0) << forced.err;
}

TEST_F(CommandLineTest, APrinterThatFailsIsAFailureThatSaysWhy) {
  // Said whole, however long the name, and nothing of a screen that the command line has not.
  const std::string long_name = Path("missing/" + std::string(70, 'p') + "/printer.out");
  for (const std::string& printer : {long_name, std::string("|false")}) {
    const Finished finished = Kinrel({"--report", "2", "--printer", printer, Database()});
    EXPECT_EQ(finished.status, 1) << printer;
    EXPECT_NE(finished.err.find("kinrel: the report of RIN 2 did not reach the printer " +
                                printer + ": "),
              std::string::npos)
        << printer << "\n" << finished.err;
    EXPECT_EQ(finished.err.find("screen"), std::string::npos) << finished.err;
  }
  const Finished printed = Kinrel({"--report", "2", "--printer", Path("printer.out"), Database()});
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_NE(dir_.Read("printer.out").find("Relatives of Mary JONES (2)"), std::string::npos);
}

TEST_F(CommandLineTest, AMountedDriveLetterReachesTheDatabase) {
  // The letter is mounted in lower case and used in upper case, and both must mean the same drive.
  // The C++ literal "D:\\" is D, a colon and one backslash.
  const Finished finished = Kinrel({"--drive", "d=" + Database(), "--report", "2", "D:\\"});
  EXPECT_EQ(finished.status, 0) << finished.err;
  EXPECT_EQ(Count(finished.out, "Relatives of Mary JONES (2)"), 1u) << finished.out;
}

// Entries that are no RIN of the database are said and skipped; the others still run, and the
// status says that something was skipped.
TEST_F(CommandLineTest, RinFileEntriesAreSeparatedByBlanksTabsCommasAndLineEnds) {
  // The reports are counted by their heading "Relatives of", which appears once in each.
  struct Case {
    std::string content;
    size_t reports;
    int status;
    std::vector<std::string> messages;
  };
  // A run of separators counts as one, so "1, 2\t3\r\n4\r\n" holds four entries, and a file of
  // separators alone holds none and is no error. A repeated RIN is reported twice. RIN 6 is just
  // past the last record and RIN 5 is inside the range but deleted, so they get different
  // messages. 99999999999 does not fit in 32 bits and must be quoted whole, not wrapped to another
  // number. 63 zeros and a 1 make 64 characters and mean RIN 1; one zero more makes 65 and is
  // refused.
  const std::vector<Case> cases = {
      {"1, 2\t3\r\n4\r\n", 4, 0, {}},
      {"", 0, 0, {}},
      {"\r\n\r\n  ,, \t\r\n", 0, 0, {}},
      {"2 2\n", 2, 0, {}},
      {"1\nx\n3", 2, 1, {"\"x\" is not a RIN; skipped"}},
      {"-5 0 6 99999999999 12abc", 0, 1,
       {"RIN -5 is not in this database (RINs 1 to 5)", "RIN 0 is not", "RIN 6 is not",
        "RIN 99999999999 is not", "\"12abc\" is not a RIN"}},
      {"5,1", 1, 1, {"RIN 5 is a deleted record; skipped"}},
      // A control byte reaches the terminal only as its escaped form.
      {"\x1b[2J,1", 1, 1, {"\"\\x1b[2J\" is not a RIN"}},
      {"\xe9t\xe9,1", 1, 1, {"\"\\xe9t\\xe9\" is not a RIN"}},
      // Read whole up to 64 characters; a longer entry is refused, not cut to a number.
      {std::string(63, '0') + "1 " + std::string(64, '0') + "1", 1, 1,
       {"an entry of more than 64 characters (\"00000000000000000000...\") is not a RIN"}},
  };
  for (const Case& c : cases) {
    dir_.Write("rins.txt", c.content);
    const Finished finished = Kinrel({"--rin-file", Path("rins.txt"), Database()});
    EXPECT_EQ(finished.status, c.status) << c.content << "\n" << finished.err;
    EXPECT_EQ(Count(finished.out, "Relatives of"), c.reports) << c.content;
    for (const std::string& message : c.messages) {
      EXPECT_NE(finished.err.find(message), std::string::npos) << c.content << "\n" << finished.err;
    }
    // These two checks run for every case, so the raw bytes may not slip out in a message that was
    // not foreseen either.
    EXPECT_EQ(finished.err.find('\x1b'), std::string::npos) << finished.err;
    EXPECT_EQ(finished.err.find('\xe9'), std::string::npos) << finished.err;
    // A case that lists no message must be silent, or an unexpected warning would go unnoticed.
    if (c.messages.empty()) {
      EXPECT_EQ(finished.err, "") << c.content;
    }
    // Skipped entries and finished reports alike must leave no work file in the database
    // directory.
    EXPECT_TRUE(ReportFilesLeft(Database()).empty()) << c.content;
  }
}

TEST_F(CommandLineTest, AnEarlierReportFileStaysWhenTheRunCannotStart) {
  dir_.Write("report.txt", "an earlier report");
  // The RIN file is missing, which has to be found before the output file is opened for writing.
  // Opening it first would empty the earlier report.
  const Finished finished =
      Kinrel({"--rin-file", Path("missing.rin"), "--output", Path("report.txt"), Database()});
  EXPECT_EQ(finished.status, 2);
  EXPECT_EQ(dir_.Read("report.txt"), "an earlier report");
}

// Each report runs as its entry is read: a RIN file that never ends (a pipe, a device) holds
// one entry in memory, is read only up to a bound, and a signal ends the wait for more.
TEST_F(CommandLineTest, TheRinFileIsReadAsTheReportsRun) {
  int pipe_ends[2];
  // Close-on-exec keeps the write end out of the program. If it inherited that end, its own copy
  // would hold the pipe open and it would never see the end of its input.
  ASSERT_EQ(pipe2(pipe_ends, O_CLOEXEC), 0);
  const pid_t pid =
      StartKinrel(dir_, {"--rin-file", "/dev/stdin", "--output", Path("report.txt"), Database()},
                  {}, {}, "/dev/fd/" + std::to_string(pipe_ends[0]));
  close(pipe_ends[0]);
  // One entry is written and the write end stays open, so a program that first read the file to
  // its end would report nothing yet.
  ASSERT_EQ(write(pipe_ends[1], "2\n", 2), 2);
  bool reported = false;
  // Looks every 5 ms for up to 30 s. The limit only bounds a failing run; a good one leaves the
  // loop as soon as the report is there.
  for (auto deadline = std::chrono::steady_clock::now() + 30s;
       !reported && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(5ms)) {
    reported = dir_.Read("report.txt").find("Index of Names") != std::string::npos;
  }
  EXPECT_TRUE(reported) << "no report while the RIN file is still open";
  // The program must still be reading after its first report, so a second entry is given before
  // the pipe is closed.
  ASSERT_EQ(write(pipe_ends[1], "1\n", 2), 2);
  // Closing the last write end is the end of the file for the program, without which WaitFor would
  // not return.
  close(pipe_ends[1]);
  EXPECT_EQ(WaitFor(pid), 0) << dir_.Read("stderr");
  // Both reports are in the one file, so the second was added to the first and did not replace it.
  EXPECT_EQ(Count(dir_.Read("report.txt"), "Index of Names"), 2u);

  // /dev/zero never ends and holds no separator, so only the bound on the bytes read can stop this
  // run. Stopping there counts as something skipped, hence status 1.
  const Finished endless = Kinrel({"--rin-file", "/dev/zero", Database()});
  EXPECT_EQ(endless.status, 1);
  EXPECT_NE(endless.err.find("/dev/zero: the RIN file holds more than 16 MiB; the rest of it is "
                             "not read"),
            std::string::npos)
      << endless.err;

  ASSERT_EQ(pipe2(pipe_ends, O_CLOEXEC), 0);
  const pid_t waiting = StartKinrel(dir_, {"--rin-file", "/dev/stdin", Database()}, {}, {},
                                    "/dev/fd/" + std::to_string(pipe_ends[0]));
  close(pipe_ends[0]);
  // Nothing is written this time. The pause lets the program start and reach its wait for an entry
  // before the signal arrives.
  std::this_thread::sleep_for(300ms);
  kill(waiting, SIGTERM);
  // A run ended by a signal is reported as 128 plus its number, as a shell does: SIGTERM is 15,
  // which gives 143. The write end is still open here, so it was the signal and not the end of the
  // input that ended the wait.
  EXPECT_EQ(WaitFor(waiting), 128 + SIGTERM);
  close(pipe_ends[1]);
  EXPECT_TRUE(ReportFilesLeft(Database()).empty());
}

// A named pipe in place of a file the program reads would hold it at the open for good.
TEST_F(CommandLineTest, ANamedPipeInPlaceOfADatabaseOrSettingsFileIsRefused) {
  // Database files are found whatever the case of their letters, so "marr2.dat" tests a pipe under
  // the other spelling.
  for (const std::string name : {"INDIV2.DAT", "marr2.dat", "NAME2.DAT", "KINREL.CFG"}) {
    SCOPED_TRACE(name);
    fs::create_directories(Path("copy"));
    for (const auto& entry : fs::directory_iterator(Database())) {
      fs::copy_file(entry.path(), Path("copy") + "/" + entry.path().filename().string(),
                    fs::copy_options::overwrite_existing);
    }
    // Removes the copied file whose name matches in any letter case. Otherwise MARR2.DAT would
    // stay beside the pipe marr2.dat, and the program could open the plain file and never meet the
    // pipe.
    for (const auto& entry : fs::directory_iterator(Path("copy"))) {
      std::string upper = entry.path().filename().string();
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      std::string wanted = name;
      for (char& c : wanted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (upper == wanted) fs::remove(entry.path());
    }
    ASSERT_EQ(mkfifo((Path("copy") + "/" + name).c_str(), 0600), 0);
    const Finished finished = Kinrel({"--report", "1", Path("copy")});
    EXPECT_NE(finished.err.find("is not a plain file"), std::string::npos) << finished.err;
    // The settings are optional: the pipe is reported, and the report runs without them. A
    // database file is needed, so a pipe in its place ends the run before any report.
    if (name == "KINREL.CFG") {
      EXPECT_EQ(finished.status, 0);
      EXPECT_EQ(Count(finished.out, "Index of Names"), 1u);
    } else {
      EXPECT_EQ(finished.status, 2);
      EXPECT_EQ(Count(finished.out, "Relatives of"), 0u);
    }
    // The next name starts from a fresh copy. The pipe of this round would otherwise still be in
    // it.
    fs::remove_all(Path("copy"));
  }
}

// Paths on the command line are the host's, exactly as given: no letter case matched, and a
// backslash is part of a name.
TEST_F(CommandLineTest, CommandLinePathsAreUsedExactlyAsGiven) {
  dir_.Write("Notes.Txt", "an earlier file");
  // The name differs from the earlier file only in letter case. The two must end up as separate
  // files, which takes a file system that tells the cases apart.
  const Finished notes = Kinrel({"--report", "1", "--output", Path("NOTES.TXT"), Database()});
  EXPECT_EQ(notes.status, 0) << notes.err;
  EXPECT_EQ(dir_.Read("Notes.Txt"), "an earlier file");
  EXPECT_NE(dir_.Read("NOTES.TXT").find("Relatives of John SMITH (1)"), std::string::npos);

  // The literal is a single directory name of three characters: a, a backslash and b.
  fs::copy(Database(), Path("a\\b"));
  const Finished backslash = Kinrel({"--report", "2", Path("a\\b")});
  EXPECT_EQ(backslash.status, 0) << backslash.err;
  EXPECT_EQ(Count(backslash.out, "Relatives of Mary JONES (2)"), 1u);
  EXPECT_TRUE(ReportFilesLeft(Path("a\\b")).empty());
  // Had the backslash been taken for a separator, a directory "a" could have come into being.
  EXPECT_FALSE(fs::exists(Path("a")));

  // A printout to a work file would be emptied and deleted by the reports, as a report file would.
  for (const std::string name : {"KR.IDX", "children.dat", "INDIV2.DAT"}) {
    // KR.IDX and children.dat are names of work files, INDIV2.DAT is part of the database, and the
    // printer is refused for all of them before it is opened.
    const Finished printed = Kinrel({"--report", "1", "--printer", Database() + "/" + name, Database()});
    EXPECT_EQ(printed.status, 2) << name;
    EXPECT_NE(printed.err.find("cannot print to it"), std::string::npos) << printed.err;
  }
}

// The report would be replaced by a work file of the same name and deleted with it.
TEST_F(CommandLineTest, AReportFileNamedAsADatabaseOrWorkFileIsRefused) {
  // The contents are kept for comparison, because a refusal that came after the file was opened
  // could already have emptied it.
  const std::string individuals = dir_.Read("family/INDIV2.DAT");
  // Both spellings of INDIV2.DAT are tried, since a database file is recognised in any letter
  // case.
  for (const std::string name : {"INDIV2.DAT", "indiv2.dat", "KR.IDX", "children.dat"}) {
    const Finished finished = Kinrel({"--report", "1", "--output", Database() + "/" + name, Database()});
    EXPECT_EQ(finished.status, 2) << name;
    EXPECT_NE(finished.err.find("cannot create the report file"), std::string::npos) << name;
  }
  EXPECT_EQ(dir_.Read("family/INDIV2.DAT"), individuals);
  EXPECT_TRUE(ReportFilesLeft(Database()).empty());
  // The same names elsewhere are ordinary report files.
  EXPECT_EQ(Kinrel({"--report", "1", "--output", Path("KR.IDX"), Database()}).status, 0);
  // It is the directory that makes the name forbidden, so the report stands under KR.IDX here and
  // is still there after the run.
  EXPECT_NE(dir_.Read("KR.IDX").find("Relatives of John SMITH (1)"), std::string::npos);
}

TEST_F(CommandLineTest, OutputThatCannotBeWrittenIsAFailureThatSaysWhy) {
  // /dev/full can be opened, but every write to it fails for want of space. The error therefore
  // comes while the report is under way, which is status 1 and not the 2 of a run that cannot
  // start.
  const Finished to_file = Kinrel({"--report", "1", "--output", "/dev/full", Database()});
  EXPECT_EQ(to_file.status, 1);
  EXPECT_NE(to_file.err.find("the report of RIN 1 could not be completed: The report file "
                             "/dev/full cannot be written"),
            std::string::npos)
      << to_file.err;

  // The same failure on standard output. StartKinrel is used because it can send the output to a
  // given path; the message is then read from the stderr file.
  const int status = WaitFor(StartKinrel(dir_, {"--report", "1", Database()}, "/dev/full"));
  EXPECT_EQ(status, 1);
  EXPECT_NE(dir_.Read("stderr").find("standard output cannot be written"), std::string::npos);
  EXPECT_TRUE(ReportFilesLeft(Database()).empty());
}

// Long enough that a signal or a closed pipe finds a report under way: 40 generations of
// families of five, each report listing every one of them.
class LongRunTest : public CommandLineTest {
 protected:
  // The base constructor has already made the small family, so both databases exist side by side.
  // This one holds 1 + 40 * (1 + 5) = 241 persons in 40 marriages.
  LongRunTest() {
    FamilyBuilder family;
    int32_t parent = family.Person("Adam", "First", 'M');
    for (int generation = 0; generation < 40; ++generation) {
      const int32_t wife = family.Person("Eve", "Wed", 'F');
      std::vector<int32_t> children;
      // Even numbers are sons, so the first child is male and can be the husband of the next
      // generation.
      for (int c = 0; c < 5; ++c) children.push_back(family.Person("Child", "First", c % 2 ? 'F' : 'M'));
      family.Marry(parent, wife, children);
      parent = children.front();
    }
    fs::create_directories(Big());
    EXPECT_TRUE(family.Write(Big()));
  }
  std::string Big() const { return dir_.path() + "/big"; }
  // Puts 400 pairs of "--report 1" in front of the given options and the directory at the end. One
  // report might be over before a signal reaches it; 400 in a row keep the program busy.
  std::vector<std::string> ManyReports(std::vector<std::string> args) const {
    for (int n = 0; n < 400; ++n) args.insert(args.begin(), {"--report", "1"});
    args.push_back(Big());
    return args;
  }
  // True once the program has a report under way.
  bool AwaitReport() const {
    // Work files are in the database directory only while a report runs, so finding one shows that
    // it has begun. The short pause of 1 ms keeps a brief report from being missed.
    for (auto deadline = std::chrono::steady_clock::now() + 30s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(1ms)) {
      if (!ReportFilesLeft(Big()).empty()) return true;
    }
    return false;
  }
};

TEST_F(LongRunTest, ASignalEndsTheRunAfterTheReportRemovedItsWorkFiles) {
  // Every signal that would end the program by default, a closed terminal first among them.
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                            SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR}) {
    SCOPED_TRACE(strsignal(signal_number));
    const pid_t pid = StartKinrel(dir_, ManyReports({"--output", Path("report.txt")}));
    // The signal is sent only once there are work files to clean up. Sent earlier, it could end
    // the program before it had made any, and the last check would prove nothing.
    ASSERT_TRUE(AwaitReport());
    kill(pid, signal_number);
    // The status has to name the very signal that was sent, for instance 129 for SIGHUP, which is
    // 1.
    EXPECT_EQ(WaitFor(pid), 128 + signal_number);
    EXPECT_TRUE(ReportFilesLeft(Big()).empty()) << ::testing::PrintToString(ReportFilesLeft(Big()));
  }
}

// A report file that reaches the file size limit is a failed write like any other, not a death
// by SIGXFSZ that leaves the work files behind; the earlier report file stays as it was, with
// no half-written one beside it or in its place.
TEST_F(LongRunTest, TheFileSizeLimitIsAFailedReportThatSaysWhy) {
  dir_.Write("report.txt", "earlier");
  const pid_t pid = StartLimitedKinrel(
      dir_, {"--report", "1", "--output", Path("report.txt"), Big()}, RLIMIT_FSIZE, 4096);
  EXPECT_EQ(WaitFor(pid), 1);
  EXPECT_NE(dir_.Read("stderr").find("could not be completed"), std::string::npos)
      << dir_.Read("stderr");
  EXPECT_TRUE(ReportFilesLeft(Big()).empty()) << ::testing::PrintToString(ReportFilesLeft(Big()));
  EXPECT_EQ(dir_.Read("report.txt"), "earlier");
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
  }
}

// The state letter of /proc/PID/stat; 'X' once the process is gone.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name stands in parentheses and may itself hold blanks or parentheses, so the last
  // ')' is looked for. In "42 (sh) S 1" it is at index 6, and the state follows two further on, at
  // 8.
  const size_t paren = text.rfind(')');
  // When the process is gone the file cannot be opened, the text is empty and no parenthesis is
  // found, which gives 'X'.
  return paren == std::string::npos || paren + 2 >= text.size() ? 'X' : text[paren + 2];
}

bool ProcessEnds(pid_t pid) {
  for (auto deadline = std::chrono::steady_clock::now() + 10s;
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(10ms)) {
    const char state = ProcessState(pid);
    // A zombie has ended too. It only waits for its parent to collect it, which may be a process
    // the test has no hold on.
    if (state == 'X' || state == 'Z') return true;
  }
  return false;
}

// A printer command that never reads: the printer is given up after 10 s without a byte taken,
// and a signal ends the command's whole process group with the program.
TEST_F(LongRunTest, APrinterThatTakesNothingIsLeftAndEndsWithTheProgram) {
  // One second instead of ten, as the program's tests may set it.
  setenv("KINREL_PRINTER_STALL_MS", "1000", 1);
  const std::string never_reads = "|sh -c 'echo $$ > " + Path("printer.pid") + "; exec sleep 60'";
  const auto start = std::chrono::steady_clock::now();
  const Finished stalled = Kinrel({"--report", "1", "--printer", never_reads, Big()});
  EXPECT_LT(std::chrono::steady_clock::now() - start, 40s);
  EXPECT_EQ(stalled.status, 1);
  EXPECT_NE(stalled.err.find("took nothing for 1 second and was left"), std::string::npos)
      << stalled.err;
  EXPECT_TRUE(ProcessEnds(std::stoi(dir_.Read("printer.pid"))));

  for (int signal_number : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal_number));
    fs::remove(Path("printer.pid"));
    const pid_t pid = StartKinrel(dir_, ManyReports({"--printer", never_reads}));
    for (auto deadline = std::chrono::steady_clock::now() + 10s;
         !dir_.Exists("printer.pid") && std::chrono::steady_clock::now() < deadline;) {
      std::this_thread::sleep_for(5ms);
    }
    std::this_thread::sleep_for(200ms);
    const auto signalled = std::chrono::steady_clock::now();
    kill(pid, signal_number);
    EXPECT_EQ(WaitFor(pid), 128 + signal_number);
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, 5s);
    EXPECT_TRUE(ProcessEnds(std::stoi(dir_.Read("printer.pid"))));
    EXPECT_TRUE(ReportFilesLeft(Big()).empty());
  }
  unsetenv("KINREL_PRINTER_STALL_MS");
}

// A printer that stalls in the first report of a RIN file costs the wait once: the later
// reports do not start it again, and the run says so once, ending with status 1.
TEST_F(CommandLineTest, APrinterThatStalledIsNotWaitedForAgainInTheRun) {
  setenv("KINREL_PRINTER_STALL_MS", "300", 1);
  dir_.Write("rins.txt", "1 2 3\n");
  const std::string never_reads = "|echo started >> '" + Path("starts") + "'; exec sleep 30";
  const Finished run =
      Kinrel({"--rin-file", Path("rins.txt"), "--printer", never_reads, Database()});
  unsetenv("KINREL_PRINTER_STALL_MS");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(dir_.Read("starts"), "started\n");
  EXPECT_EQ(Count(run.err, "took nothing for 0.3 seconds"), 1u) << run.err;
  EXPECT_NE(run.err.find("the report of RIN 1 did not reach the printer"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("; the later reports are not printed either"), std::string::npos)
      << run.err;
  EXPECT_TRUE(ReportFilesLeft(Database()).empty());
}

// As "kinrel ... | head" does: the reader leaves while the reports go on.
TEST_F(LongRunTest, AReaderThatLeavesEndsTheRunWithoutLeavingWorkFiles) {
  int pipe_ends[2];
  // Close-on-exec matters here for the read end: a copy of it in the program would count as a
  // reader, and its writes would not fail when the test leaves.
  ASSERT_EQ(pipe2(pipe_ends, O_CLOEXEC), 0);
  const pid_t pid = StartKinrel(dir_, ManyReports({}), "/dev/fd/" + std::to_string(pipe_ends[1]));
  // The program is now the only writer. If it died early, the read below would return at once and
  // not wait for ever.
  close(pipe_ends[1]);
  char first[64];
  // Having some output in hand proves that the reports are under way before the reader leaves.
  EXPECT_GT(read(pipe_ends[0], first, sizeof first), 0);
  close(pipe_ends[0]);
  // SIGPIPE is 13 on Linux, so the status is 141, what a shell shows for a program cut short by
  // head.
  EXPECT_EQ(WaitFor(pid), 128 + SIGPIPE);
  EXPECT_TRUE(ReportFilesLeft(Big()).empty()) << ::testing::PrintToString(ReportFilesLeft(Big()));
  // A reader that leaves is no error to tell the user about, so nothing may be printed.
  EXPECT_EQ(dir_.Read("stderr"), "");
}

// What a GEDCOM file called a person reaches the report, as the import keeps it in IdText.
TEST_F(CommandLineTest, ReportTakesTheIdentifierOfOneIndividual) {
  FamilyBuilder family;
  const int32_t john = family.Person("John", "Smith", 'M');
  const int32_t mary = family.Person("Mary", "Jones", 'F');
  const int32_t ann = family.Person("Ann", "Smith", 'F');
  family.person(john).id_text = "I0044";
  // Mary and Ann share an identifier on purpose, so that "TWIN" cannot be resolved to one person.
  family.person(mary).id_text = "TWIN";
  family.person(ann).id_text = "TWIN";
  family.Marry(john, mary, {ann});
  // Replaces the family that the fixture wrote, so RINs 1 to 3 below are these three persons.
  ASSERT_TRUE(family.Write(Database()));

  // The identifier may be given with or without the at signs of GEDCOM, and a number is taken as a
  // RIN even with zeros in front.
  for (const char* given : {"I0044", "@I0044@", "1", "0001"}) {
    const Finished finished = Kinrel({"--report", given, Database()});
    EXPECT_EQ(finished.status, 0) << given << finished.err;
    EXPECT_EQ(Count(finished.out, "Relatives of John SMITH (1)"), 1u) << given;
  }
  // Four requests that cannot be met and one that can. Letter case counts in an identifier, so
  // "i0044" is not John, and the refusals before it must not stop the report of RIN 3.
  const Finished refused = Kinrel({"--report", "I0045", "--report", "TWIN", "--report", "@@",
                                   "--report", "i0044", "--report", "3", Database()});
  EXPECT_EQ(refused.status, 1);
  // The whole text is compared, which fixes the order of the messages and shows that RIN 3 causes
  // none.
  EXPECT_EQ(refused.err,
            "kinrel: the identifier \"I0045\" is held by no individual of this database; skipped\n"
            "kinrel: the identifier \"TWIN\" is held by 2 individuals (RINs 2, 3); skipped\n"
            "kinrel: the identifier \"@@\" is held by no individual of this database; skipped\n"
            "kinrel: the identifier \"i0044\" is held by no individual of this database; skipped\n");
  EXPECT_EQ(Count(refused.out, "Relatives of"), 1u);
}

// A GEDCOM file stands where a database does: its reports are made from the tree it holds, as
// written, and nothing is said about it on standard error.
TEST_F(CommandLineTest, AGedcomFileServesAsTheDatabase) {
  setenv("XDG_CACHE_HOME", Path("cache").c_str(), 1);
  dir_.Write("tree.ged",
             "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 FAMS @F1@\n"
             "0 @I2@ INDI\n1 NAME Ann /Smith/\n1 SEX F\n1 FAMC @F1@\n"
             "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 TRLR\n");
  const Finished first = Kinrel({"--report", "@I2@", Path("tree.ged")});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(Count(first.out, "Relatives of Ann SMITH (2)"), 1u);
  EXPECT_EQ(Count(first.out, "John SMITH"), 1u);
  const Finished again = Kinrel({"--report", "1", "--export", Path("out.ged"), Path("tree.ged")});
  EXPECT_EQ(again.status, 2);
  const Finished exported = Kinrel({"--export", Path("out.ged"), Path("tree.ged")});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(dir_.Read("out.ged").find("0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n"), std::string::npos);
  dir_.Write("broken.ged", "no GEDCOM at all");
  const Finished broken = Kinrel({"--report", "1", Path("broken.ged")});
  EXPECT_EQ(broken.status, 2);
  EXPECT_NE(broken.err.find("broken.ged: not a GEDCOM file"), std::string::npos) << broken.err;
  unsetenv("XDG_CACHE_HOME");
}

// A copy of the program without its Unicode module, beside it or where an installation puts it:
// a file whose texts need no conversion imports all the same; the others fail and say why, with
// nothing written. Opened as a tree, a file in UTF-8 needs no conversion at all.
TEST_F(CommandLineTest, WithoutItsUnicodeModuleOnlyTheImportsThatNeedItFail) {
  fs::create_directories(Path("bin"));
  const std::string program = Path("bin/kinrel");
  fs::copy_file(KR_BINARY_PATH, program);
  // A copy of the program loads no module found beside it or relative to it, where anyone who
  // may write there could have planted one.
  const fs::path module = fs::path(KR_BINARY_PATH).parent_path() / "kinrel-unicode.so";
  fs::create_directories(Path("lib/kinrel"));
  fs::copy_file(module, Path("bin/kinrel-unicode.so"));
  fs::copy_file(module, Path("lib/kinrel/kinrel-unicode.so"));
  dir_.Write("ascii.ged", "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME Ase /Berg/\n0 TRLR\n");
  const Finished ascii = RunKinrel(dir_, {"--import", Path("ascii.ged"), Path("ascii")}, program);
  EXPECT_EQ(ascii.status, 0) << ascii.err;

  setenv("XDG_CACHE_HOME", Path("cache").c_str(), 1);
  for (const char* names : {"1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME \xC3\x85se /Berg/\n",
                            "1 CHAR ANSI\n0 @I1@ INDI\n1 NAME \xC5se /Berg/\n"}) {
    dir_.Write("tree.ged", std::string("0 HEAD\n") + names + "0 TRLR\n");
    const Finished imported = RunKinrel(dir_, {"--import", Path("tree.ged"), Path("tree")}, program);
    const Finished opened = RunKinrel(dir_, {"--report", "1", Path("tree.ged")}, program);
    EXPECT_EQ(imported.status, 1);
    const bool utf8 = std::string_view(names).starts_with("1 CHAR UTF-8");
    EXPECT_EQ(opened.status, utf8 ? 0 : 2) << opened.err;
    if (utf8) {
      EXPECT_NE(opened.out.find("Relatives of \xC3\x85se BERG (1)"), std::string::npos);
    }
    for (const std::string& err : utf8 ? std::vector<std::string>{imported.err}
                                       : std::vector<std::string>{imported.err, opened.err}) {
      EXPECT_NE(err.find("tree.ged: its texts cannot be converted without the Unicode module: "),
                std::string::npos)
          << err;
      EXPECT_NE(err.find("kinrel-unicode.so: cannot open shared object file"), std::string::npos)
          << err;
    }
  }
  unsetenv("XDG_CACHE_HOME");
  EXPECT_FALSE(fs::exists(Path("tree")));
  std::error_code ignored;  // no cache at all when nothing needed one
  for (const fs::directory_entry& entry :
       fs::recursive_directory_iterator(Path("cache"), fs::directory_options::none, ignored)) {
    EXPECT_NE(entry.path().filename(), "NAME2.DAT") << entry.path();
  }
}

// The export reads the database and writes one file, whole or not at all.
TEST_F(CommandLineTest, ExportWritesTheGedcomFileAndLeavesTheDatabaseAsItWas) {
  std::vector<std::string> database_bytes;
  for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}) {
    database_bytes.push_back(dir_.Read(std::string("family/") + name));
  }
  dir_.Write("elsewhere.txt", "kept");
  // The export's own name is a link to another file, so writing through it would destroy
  // elsewhere.txt.
  fs::create_symlink(Path("elsewhere.txt"), Path("family.ged"));
  const Finished finished = Kinrel({"--export", Path("family.ged"), Database()});
  EXPECT_EQ(finished.status, 0) << finished.err;
  // Five records less the deleted one leave 4 individuals.
  EXPECT_EQ(finished.out, Path("family.ged") + ": 4 individuals, 1 families; 1 deleted record left out\n");
  EXPECT_EQ(finished.err, "");
  // A link at the name is replaced by the file, not written through.
  EXPECT_FALSE(fs::is_symlink(Path("family.ged")));
  EXPECT_EQ(dir_.Read("elsewhere.txt"), "kept");
  const std::string gedcom = dir_.Read("family.ged");
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(gedcom.rfind("0 HEAD\n", 0), 0u);
  EXPECT_NE(gedcom.find("0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n0 TRLR\n"),
            std::string::npos);
  int n = 0;
  for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}) {
    // The counter pairs each file with the bytes saved above, so both loops must list the names in
    // the same order.
    EXPECT_EQ(dir_.Read(std::string("family/") + name), database_bytes[n++]) << name;
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  // The full listing would show a temporary file left by the export. The entries stderr and stdout
  // come from running the program.
  EXPECT_EQ(left, (std::vector<std::string>{"elsewhere.txt", "family", "family.ged", "stderr",
                                            "stdout"}));
}

TEST_F(CommandLineTest, AnExportThatCannotRunEndsWithStatus2AndLeavesAnEarlierFile) {
  dir_.Write("old.ged", "an earlier export");
  fs::create_directories(Path("a_directory.ged"));
  const std::string individuals = dir_.Read("family/INDIV2.DAT");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--export", Path("old.ged"), Path("missing")}, "missing: no such directory"},
      {{"--export", Path("no/such/dir/x.ged"), Database()}, "no such directory"},
      {{"--export", Path("a_directory.ged"), Database()}, "it is a directory"},
      {{"--export", Database() + "/indiv2.dat", Database()}, "is never written"},
      {{"--export", Path("x.ged"), "--report", "1", Database()}, "--report excludes --export"},
      // The file to write forgotten: the database is not taken for it.
      {{"--export", Database()},
       "\" is a directory, so the file is missing\nUsage: kinrel --export FILE.ged [DIR]\n"},
  };
  for (const Case& c : cases) {
    const Finished finished = Kinrel(c.args);
    EXPECT_EQ(finished.status, 2) << c.message;
    EXPECT_NE(finished.err.find(c.message), std::string::npos) << finished.err;
  }
  EXPECT_EQ(dir_.Read("old.ged"), "an earlier export");
  EXPECT_EQ(dir_.Read("family/INDIV2.DAT"), individuals);
  EXPECT_FALSE(fs::exists(Path("x.ged")));
}

TEST_F(CommandLineTest, ARinFileNamedDashIsStandardInput) {
  dir_.Write("rins.txt", "1\n3\n");
  // The RIN file is given as the standard input of the program, so the two entries in it must
  // yield two reports.
  const pid_t pid = StartKinrel(dir_, {"--rin-file", "-", Database()}, {}, {}, Path("rins.txt"));
  EXPECT_EQ(WaitFor(pid), 0) << dir_.Read("stderr");
  EXPECT_EQ(Count(dir_.Read("stdout"), "Relatives of"), 2u);
}

// A report file or a printer that leads to a file of the database under another name, through a
// symbolic link or as a second hard link, would have the report written over the database.
TEST_F(CommandLineTest, AReportFileOrPrinterThatLeadsToADatabaseFileIsRefused) {
  const std::string individuals = dir_.Read("family/INDIV2.DAT");
  const std::string marriages = dir_.Read("family/MARR2.DAT");
  fs::create_symlink(Database() + "/INDIV2.DAT", Path("linked.txt"));
  // A symbolic link can be followed to its target, but a hard link is a full name of the file
  // itself. It is the same file only by its identity on the disk, so comparing resolved paths
  // would not find it.
  fs::create_hard_link(Database() + "/MARR2.DAT", Path("second_name.txt"));
  for (const char* option : {"--output", "--printer"}) {
    for (const char* name : {"linked.txt", "second_name.txt"}) {
      const Finished finished = Kinrel({"--report", "1", option, Path(name), Database()});
      EXPECT_EQ(finished.status, 2) << option << " " << name;
      EXPECT_NE(finished.err.find("a file of the database, which is never written"),
                std::string::npos)
          << finished.err;
    }
  }
  // The refusal must come before either file is opened for writing, which would already empty it.
  EXPECT_EQ(dir_.Read("family/INDIV2.DAT"), individuals);
  EXPECT_EQ(dir_.Read("family/MARR2.DAT"), marriages);
}

// A stream is written into, never replaced: a file renamed over /dev/stdout or /dev/null would
// take the system's name (when run as root) and the GEDCOM would reach nobody.
TEST_F(CommandLineTest, AnExportToAStreamWritesIntoItAndKeepsItsSummaryOutOfIt) {
  // The name "self" means the process that opens it, so this is the standard output of the program
  // and not of the test.
  const std::string own_output = "/proc/self/fd/1";
  const Finished to_output = Kinrel({"--export", own_output, Database()});
  EXPECT_EQ(to_output.status, 0) << to_output.err;
  EXPECT_EQ(to_output.out.rfind("0 HEAD\n", 0), 0u);
  EXPECT_TRUE(to_output.out.ends_with("\n0 TRLR\n")) << to_output.out;
  // Standard output holds the GEDCOM text here, and a summary at its end would spoil it, so the
  // summary moves to standard error.
  EXPECT_EQ(to_output.err, own_output + ": 4 individuals, 1 families; 1 deleted record left out\n");

  // A named pipe keeps its place and its reader gets the text; with no reader it is refused at
  // once rather than waited on.
  ASSERT_EQ(mkfifo(Path("pipe.ged").c_str(), 0600), 0);
  const Finished unread = Kinrel({"--export", Path("pipe.ged"), Database()});
  EXPECT_EQ(unread.status, 2);
  EXPECT_NE(unread.err.find("no program reads from it"), std::string::npos) << unread.err;
  // Without O_NONBLOCK this open would wait for a writer that has not been started yet. The reader
  // must be there before the program runs, or the export is refused as it was above.
  const int reader = open(Path("pipe.ged").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // Nobody reads while the program runs, so the whole text has to fit into the buffer of the pipe.
  // For this small family it does.
  const Finished piped = Kinrel({"--export", Path("pipe.ged"), Database()});
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, Path("pipe.ged") + ": 4 individuals, 1 families; 1 deleted record left out\n");
  // One byte more than expected, so that a surplus at the end would be read and make the
  // comparison fail.
  std::string received(to_output.out.size() + 1, '\0');
  const ssize_t got = read(reader, received.data(), received.size());
  close(reader);
  // A failed read gives -1, which is turned into an empty text so that it fails the comparison and
  // is not used as a length.
  EXPECT_EQ(received.substr(0, got > 0 ? static_cast<size_t>(got) : 0), to_output.out);
  EXPECT_TRUE(fs::is_fifo(Path("pipe.ged")));
}

TEST_F(CommandLineTest, ADamagedDatabaseExportsWithStatus1AndListsWhatItLeftOut) {
  FamilyBuilder family;
  const int32_t adam = family.Person("Adam", "Hale", 'M');
  const int32_t beth = family.Person("Beth", "Hale", 'F');
  const int32_t carl = family.Person("Carl", "Hale", 'M');
  family.Marry(adam, beth, {carl});
  PafRecords records = family.Records();
  // Carl is made his own next sibling, so following the chain of children goes from RIN 3 back to
  // RIN 3 without end.
  records.individuals[carl].NextSibling = carl;
  ASSERT_TRUE(WritePafRecords(Database(), records));
  const Finished finished = Kinrel({"--export", Path("damaged.ged"), Database()});
  // Status 1 says that the file was written but something in it differs from the database; 2 would
  // mean that nothing was exported.
  EXPECT_EQ(finished.status, 1);
  EXPECT_EQ(finished.err, "kinrel: marriage 1: the chain of children comes back to RIN 3; it ends there\n");
  EXPECT_NE(finished.out.find("1 case not written as the database holds it"), std::string::npos);
  // The chain is cut where it closes, so Carl, who was reached before that, still stands in the
  // family.
  EXPECT_NE(dir_.Read("damaged.ged").find("1 CHIL @I3@\n0 TRLR\n"), std::string::npos);
}

// The report file's name says the form: a page, or the PDF of the printout; --format outranks
// the name, and a name in capitals is the same name.
TEST_F(CommandLineTest, AReportFileNamedHtmlOrPdfIsMadeInThatForm) {
  struct Case {
    std::vector<std::string> options;
    std::string starts;
  };
  for (const Case& c : {Case{{"--output", Path("r.html")}, "<!DOCTYPE html>"},
                        Case{{"--output", Path("R.PDF")}, "%PDF-"},
                        Case{{"--output", Path("r.html"), "--format", "text"}, "               "},
                        Case{{"--output", Path("r.txt"), "--format", "pdf"}, "%PDF-"}}) {
    const Finished finished = Kinrel([&] {
      std::vector<std::string> args{"--report", "1"};
      args.insert(args.end(), c.options.begin(), c.options.end());
      args.push_back(Database());
      return args;
    }());
    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_TRUE(dir_.Read(std::filesystem::path(c.options[1]).filename().string())
                    .starts_with(c.starts))
        << ::testing::PrintToString(c.options);
  }
  const Finished page = Kinrel({"--report", "1", "--format", "html", Database()});
  EXPECT_EQ(page.status, 0) << page.err;
  EXPECT_TRUE(page.out.starts_with("<!DOCTYPE html>\n<html lang=\"en\">")) << page.out;
  EXPECT_NE(page.out.find("id=\"p3\""), std::string::npos);
}

// A GEDCOM file's names, as written, in the PDF: every script the fonts cover is drawn, and a
// letter no font has is said on standard error, the PDF made all the same.
TEST_F(CommandLineTest, APdfOfAGedcomFileDrawsItsScriptsAndCountsALetterNoFontHas) {
  setenv("XDG_CACHE_HOME", Path("cache").c_str(), 1);
  dir_.Write("tree.ged",
             "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME \u0410\u043d\u043d\u0430 /Berg/\n1 SEX F\n"
             "1 FAMS @F1@\n0 @I2@ INDI\n1 NAME \u674e\u660e /\u0392\u03ad\u03c1\u03b3/\n1 SEX M\n"
             "1 FAMS @F1@\n0 @I3@ INDI\n1 NAME A\u0378 /Berg/\n1 FAMC @F1@\n"
             "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 CHIL @I3@\n0 TRLR\n");
  const Finished pdf = Kinrel({"--report", "I1", "--output", Path("tree.pdf"), Path("tree.ged")});
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(pdf.status, 0) << pdf.err;
  EXPECT_TRUE(dir_.Read("tree.pdf").starts_with("%PDF-"));
  // Once on the child's line and once in the index of names.
  EXPECT_NE(pdf.err.find("2 letters no installed font has are drawn as the missing-glyph box"),
            std::string::npos)
      << pdf.err;
}

}  // namespace
}  // namespace kr
