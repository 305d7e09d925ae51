// The real program in a real terminal, as a user runs it on the demo database: the menus by
// keys and mouse, a report to a file, leaving, and being interrupted.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/temp_directory.h"
#include "e2e/tmux_session.h"

namespace kr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDatabaseFiles[] = {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"};

// Standard output of a shell command, line by line, trailing blanks removed.
std::vector<std::string> OutputLines(const std::string& command) {
  std::vector<std::string> lines;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::string line;
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
      line += buffer;
      if (line.back() != '\n') continue;
      line.pop_back();
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
      line.clear();
    }
    pclose(pipe);
  }
  return lines;
}

// A copy of the program and of the demo database in directories of the test's own, so that the
// recent-directory list beside the program and the report beside the database are the test's.
// The program's copy stays in the build tree, where it finds the Unicode module built there.
class InteractiveSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    std::string bin = (fs::path(KR_BINARY_PATH).parent_path() / "e2e-bin-XXXXXX").string();
    ASSERT_NE(mkdtemp(bin.data()), nullptr);
    bin_ = bin;
    fs::create_directory(Demo());
    fs::copy_file(KR_BINARY_PATH, Program());
    for (const char* name : kDatabaseFiles) {
      fs::copy_file(fs::path(KR_EXAMPLES_DIR) / "demo" / name, Demo() / name);
    }
    session_ = std::make_unique<test::TmuxSession>();
    ASSERT_TRUE(session_->Started());
  }
  void TearDown() override {
    session_.reset();
    std::error_code ignored;
    if (!bin_.empty()) fs::remove_all(bin_, ignored);
  }

  fs::path Bin() const { return bin_; }
  fs::path Demo() const { return fs::path(work_.path()) / "demo"; }
  fs::path Program() const { return Bin() / "kinrel"; }

  void StartProgram() {
    session_->RunReported("LC_ALL=C.UTF-8 " + test::ShellQuote(Program().string()));
    ASSERT_TRUE(session_->WaitForText("Where is the PAF database located?"));
  }

  void OpenDemoDatabase() {
    session_->SendKeys({"1"});
    ASSERT_TRUE(session_->WaitForText("Location of PAF database:"));
    session_->Type(Demo().string());
    session_->SendKeys({"Enter"});
    ASSERT_TRUE(session_->WaitForText("What is the location of the output?"));
  }

  // The program started on the demo database with the report going to the screen.
  void StartWithReportsOnTheScreen() {
    StartProgram();
    OpenDemoDatabase();
    session_->SendKeys({"1"});
    ASSERT_TRUE(session_->WaitForText("Identify Starting Individual"));
  }

  // "1. Know RIN" with the RIN typed, up to the question whether it is the individual.
  void AskForRin(const std::string& rin) {
    session_->SendKeys({"1"});
    ASSERT_TRUE(session_->WaitForText("Which RIN?"));
    session_->Type(rin);
    session_->SendKeys({"Enter"});
    ASSERT_TRUE(session_->WaitForText("Is this the individual? (Y/N)"));
  }

  // From the output menu: RIN 1 reported on the screen, whose rows above the prompt end the
  // report as the command-line mode prints it of the demo database; then leaving.
  void ReportRin1OnTheScreenThenLeave() {
    ASSERT_TRUE(session_->WaitForText("What is the location of the output?"));
    session_->SendKeys({"1"});
    ASSERT_TRUE(session_->WaitForText("Identify Starting Individual"));
    ASSERT_NO_FATAL_FAILURE(AskForRin("1"));
    session_->SendKeys({"y"});
    ASSERT_TRUE(session_->WaitForRow(24, "                                  Hit <Enter>"));
    const std::vector<std::string> printed =
        OutputLines(test::ShellQuote(Program().string()) + " --report 1 " +
                    test::ShellQuote(Demo().string()) + " 2>/dev/null");
    ASSERT_GE(printed.size(), 23u);
    const std::vector<std::string> screen = session_->Lines();
    ASSERT_GE(screen.size(), 23u);
    EXPECT_EQ(std::vector<std::string>(screen.begin(), screen.begin() + 23),
              std::vector<std::string>(printed.end() - 23, printed.end()));
    session_->SendKeys({"Enter"});
    ASSERT_TRUE(session_->WaitForText("Identify Starting Individual"));
    session_->SendKeys({"Escape"});
    EXPECT_TRUE(session_->WaitForRestoredExit(0));
  }

  test::TempDirectory work_;
  fs::path bin_;
  std::unique_ptr<test::TmuxSession> session_;
};

std::string ReadWhole(const fs::path& path) {
  std::string bytes;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    std::fclose(file);
  }
  return bytes;
}

TEST_F(InteractiveSessionTest, ReportToFileByKnownRinThenLeave) {
  StartProgram();
  EXPECT_TRUE(session_->WaitForText("* Kindrex *"));
  EXPECT_TRUE(session_->WaitForText("<Character> ↑ ↓ or ◄─┘"));
  OpenDemoDatabase();

  session_->SendKeys({"3"});
  ASSERT_TRUE(session_->WaitForText("Location and name of file:"));
  session_->SendKeys({"Enter"});
  ASSERT_TRUE(session_->WaitForText("Identify Starting Individual"));

  session_->SendKeys({"1"});
  ASSERT_TRUE(session_->WaitForText("Which RIN?"));
  session_->Type("1");
  session_->SendKeys({"Enter"});
  ASSERT_TRUE(session_->WaitForText("RIN = 1  Is this the individual? (Y/N)"));
  EXPECT_EQ(session_->Row(1), "                              Individual Search");
  EXPECT_EQ(session_->Row(3), "Surname: Ashworth          Given1: Thomas            Sex: M");

  session_->SendKeys({"y"});
  ASSERT_TRUE(session_->WaitForText("Hit <Enter>"));
  session_->SendKeys({"Enter"});
  ASSERT_TRUE(session_->WaitForText("Identify Starting Individual"));
  session_->SendKeys({"0"});
  EXPECT_TRUE(session_->WaitForRestoredExit(0));

  // The report file is the one the command-line mode writes for the same RIN.
  const std::string report = ReadWhole(Demo() / "PRINT.DAT");
  EXPECT_NE(report.find("Relatives of Thomas Edward ASHWORTH (1)"), std::string::npos);
  EXPECT_NE(report.find("Index of Names"), std::string::npos);
  const fs::path batch = fs::path(work_.path()) / "batch.txt";
  const std::string batch_command = test::ShellQuote(Program().string()) + " --report 1 --output " +
                                    test::ShellQuote(batch.string()) + " " +
                                    test::ShellQuote(Demo().string()) + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(batch_command.c_str()), 0);
  EXPECT_EQ(report, ReadWhole(batch));

  // Nothing else is left in the database directory, and the PAF files are as they were.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(Demo())) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT", "PRINT.DAT"}));
  for (const char* name : kDatabaseFiles) {
    EXPECT_EQ(ReadWhole(Demo() / name), ReadWhole(fs::path(KR_EXAMPLES_DIR) / "demo" / name))
        << name;
  }

  // The directory is remembered beside the program, in the DOS form.
  std::string remembered = Demo().string();
  for (char& c : remembered) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(ReadWhole(Bin() / "KINREL.CFG"), remembered + "\\\r\n");
}

TEST_F(InteractiveSessionTest, CommandTailOpensTheDatabaseForAReportOnTheScreen) {
  session_->RunReported("LC_ALL=C.UTF-8 " + test::ShellQuote(Program().string()) + " " +
                        test::ShellQuote(Demo().string()));
  ASSERT_NO_FATAL_FAILURE(ReportRin1OnTheScreenThenLeave());
}

// The demo's GEDCOM source named on the command line: held as written, named under the menus,
// and the report is the one of the demo database.
TEST_F(InteractiveSessionTest, AGedcomFileOnTheCommandLineIsNamedThenReports) {
  const fs::path gedcom = fs::path(work_.path()) / "demo.ged";
  fs::copy_file(fs::path(KR_EXAMPLES_DIR) / "demo.ged", gedcom);
  const std::string cache = "XDG_CACHE_HOME=" + test::ShellQuote(work_.path() + "/cache") + " ";
  session_->RunReported(cache + "LC_ALL=C.UTF-8 " + test::ShellQuote(Program().string()) + " " +
                        test::ShellQuote(gedcom.string()));
  ASSERT_TRUE(session_->WaitForText("What is the location of the output?"));
  EXPECT_NE(session_->Row(24).find(" demo.ged, "), std::string::npos) << session_->Row(24);
  ASSERT_NO_FATAL_FAILURE(ReportRin1OnTheScreenThenLeave());
}

// A tree in several scripts held as written: named under the menus, found by a spelling without
// its accents and by a year its birth range covers, its report, the viewer and R in its own
// letters.
TEST_F(InteractiveSessionTest, AGedcomTreeInSeveralScriptsIsSearchedAndShownAsWritten) {
  const fs::path gedcom = fs::path(work_.path()) / "scripts.ged";
  work_.Write("scripts.ged",
      "0 HEAD\n"
      "1 CHAR UTF-8\n"
      "1 GEDC\n"
      "2 VERS 5.5.1\n"
      "0 @I1@ INDI\n"
      "1 NAME Jan /Dąbrowski/\n"
      "1 SEX M\n"
      "1 BIRT\n"
      "2 DATE 12 MAR 1850\n"
      "2 PLAC Kraków, Małopolska, Polska\n"
      "1 FAMS @F1@\n"
      "0 @I2@ INDI\n"
      "1 NAME Guðrún /Ólafsdóttir/\n"
      "1 SEX F\n"
      "1 BIRT\n"
      "2 DATE ABT 1852\n"
      "2 PLAC Reykjavík, Ísland\n"
      "1 FAMS @F1@\n"
      "0 @I3@ INDI\n"
      "1 NAME Anna /Zielińska/\n"
      "1 SEX F\n"
      "1 BIRT\n"
      "2 DATE BET 1875 AND 1880\n"
      "1 FAMC @F1@\n"
      "1 FAMS @F2@\n"
      "0 @I4@ INDI\n"
      "1 NAME Ηλίας /Παπαδόπουλος/\n"
      "1 SEX M\n"
      "1 BIRT\n"
      "2 DATE 1873\n"
      "1 FAMS @F2@\n"
      "0 @I5@ INDI\n"
      "1 NAME 太郎 /山田/\n"
      "1 SEX M\n"
      "1 BIRT\n"
      "2 DATE 3 JAN 1901\n"
      "1 FAMC @F2@\n"
      "0 @I6@ INDI\n"
      "1 NAME Пётр /Иванов/\n"
      "1 SEX M\n"
      "1 FAMC @F1@\n"
      "0 @F1@ FAM\n"
      "1 HUSB @I1@\n"
      "1 WIFE @I2@\n"
      "1 CHIL @I3@\n"
      "1 CHIL @I6@\n"
      "0 @F2@ FAM\n"
      "1 HUSB @I4@\n"
      "1 WIFE @I3@\n"
      "1 CHIL @I5@\n"
      "0 TRLR\n");
  const std::string cache = "XDG_CACHE_HOME=" + test::ShellQuote(work_.path() + "/cache") + " ";
  session_->RunReported(cache + "LC_ALL=C.UTF-8 " + test::ShellQuote(Program().string()) + " " +
                        test::ShellQuote(gedcom.string()));
  ASSERT_TRUE(session_->WaitForText("What is the location of the output?"));
  EXPECT_NE(session_->Row(24).find(" scripts.ged, 6 people "), std::string::npos)
      << session_->Row(24);
  session_->SendKeys({"1"});
  ASSERT_TRUE(session_->WaitForText("Identify Starting Individual"));
  session_->SendKeys({"2"});
  ASSERT_TRUE(session_->WaitForText("Individual Search"));
  session_->Type("zielinska");
  session_->SendKeys({"Down", "Down"});
  session_->Type("1877");
  session_->SendKeys({"F1"});
  ASSERT_TRUE(session_->WaitForText("RIN = 3  Is this the match? (Y/N)"));
  EXPECT_EQ(session_->Row(3).rfind("Surname: Zielińska         Given1: Anna", 0), 0u)
      << session_->Row(3);
  session_->SendKeys({"y"});
  ASSERT_TRUE(session_->WaitForRow(24, "                                  Hit <Enter>"));
  EXPECT_TRUE(session_->WaitForText("山田, 太郎 - s"));
  EXPECT_TRUE(session_->WaitForText("     6.  Пётр "));
  session_->SendKeys({"PageUp"});
  ASSERT_TRUE(session_->WaitForText("PgUp PgDn Home End"));
  EXPECT_TRUE(session_->WaitForText("     5.  太郎 山田 (1901-)"));
  session_->SendKeys({"/"});
  ASSERT_TRUE(session_->WaitForText("Find:"));
  session_->Type("olafsdottir");
  session_->SendKeys({"Enter"});
  EXPECT_TRUE(session_->WaitForText("     2.  Guðrún ÓLAFSD"));
  // R on her line: how she is related to Anna, in the tree's own letters.
  session_->SendKeys({"R"});
  EXPECT_TRUE(session_->WaitForText("Anna → her mother Guðrún"));
  EXPECT_TRUE(session_->WaitForText("By blood: 1 way"));
  session_->SendKeys({"Escape"});
  ASSERT_TRUE(session_->WaitForText("     2.  Guðrún ÓLAFSD"));
  session_->SendKeys({"Enter"});
  ASSERT_TRUE(session_->WaitForText("Identify Starting Individual"));
  session_->SendKeys({"0"});
  EXPECT_TRUE(session_->WaitForRestoredExit(0));
}

// The function keys, the search form and the printer settings through a real terminal: the
// printer settings saved by Esc, the men of a surname typed in lower case, the first match
// refused, the second accepted, and the report printed to the file named as the printer.
TEST_F(InteractiveSessionTest, SearchFormFindsThePersonForAPrintedReport) {
  const fs::path printer = fs::path(work_.path()) / "printer.out";
  session_->RunReported("LC_ALL=C.UTF-8 " + test::ShellQuote(Program().string()) +
                        " --printer " + test::ShellQuote(printer.string()) + " " +
                        test::ShellQuote(Demo().string()));
  ASSERT_TRUE(session_->WaitForText("What is the location of the output?"));
  session_->SendKeys({"2"});
  ASSERT_TRUE(session_->WaitForText("Present values:"));
  session_->SendKeys({"4"});
  ASSERT_TRUE(session_->WaitForText("Number of lines for top margin:"));
  session_->Type("2");
  session_->SendKeys({"Enter"});
  ASSERT_TRUE(session_->WaitForText("  2 lines"));
  session_->SendKeys({"Escape"});  // saves the settings and shows the screen again
  ASSERT_TRUE(session_->WaitForText("Present values:"));
  session_->SendKeys({"0"});
  ASSERT_TRUE(session_->WaitForText("Identify Starting Individual"));
  EXPECT_EQ(ReadWhole(Demo() / "KINREL.CFG"),
            "N\r\n 1 \r\n\\015\\   \\   \\   \\   \r\n 1 \r\n\\018\\   \\   \\   \\   \r\n"
            " 2 \r\n 6 \r\n 0 \r\n 0 \r\n 66 \r\n 80 \r\n");

  session_->SendKeys({"2"});
  ASSERT_TRUE(session_->WaitForText("F1 - Search   F2 - Quit"));
  session_->Type("ashworth");
  session_->SendKeys({"Tab", "Tab"});
  session_->Type("m");
  session_->SendKeys({"F1"});
  ASSERT_TRUE(session_->WaitForText("Is this the match? (Y/N)"));
  const std::string first = session_->Row(23);
  session_->SendKeys({"n"});
  ASSERT_TRUE(session_->WaitForText("Continue with the search? (Y/N)"));
  session_->SendKeys({"y"});
  ASSERT_TRUE(session_->WaitForText("Is this the match? (Y/N)"));
  const std::string second = session_->Row(23);
  EXPECT_NE(first, second);
  session_->SendKeys({"y"});
  ASSERT_TRUE(session_->WaitForRow(24, "                                  Hit <Enter>"));
  session_->SendKeys({"Enter"});
  ASSERT_TRUE(session_->WaitForText("Identify Starting Individual"));
  session_->SendKeys({"0"});
  EXPECT_TRUE(session_->WaitForRestoredExit(0));

  // Two blank lines of top margin, then the heading of the second man found.
  const std::string printed = ReadWhole(printer);
  const std::string rin = second.substr(6, second.find(' ', 6) - 6);
  EXPECT_EQ(printed.rfind("\r\n\r\n ", 0), 0u) << printed.substr(0, 200);
  EXPECT_NE(printed.find("ASHWORTH (" + rin + ")"), std::string::npos) << rin;
  EXPECT_EQ(printed.back(), '\n');
  EXPECT_NE(printed.find('\f'), std::string::npos);
}

// Whether the terminal has seen the sequence among what the program wrote to it so far.
::testing::AssertionResult WaitForBytes(const fs::path& recording, const std::string& bytes) {
  for (int tries = 0; tries < 100; ++tries) {
    if (ReadWhole(recording).find(bytes) != std::string::npos) {
      return ::testing::AssertionSuccess();
    }
    usleep(50 * 1000);
  }
  return ::testing::AssertionFailure() << "the terminal never received the sequence";
}

// The last cursor style the program asked the terminal for ("\e[N q"), or -1 for none.
int LastCursorStyle(const fs::path& recording) {
  const std::string bytes = ReadWhole(recording);
  for (size_t end = bytes.rfind(" q"); end != std::string::npos && end > 0;
       end = bytes.rfind(" q", end - 1)) {
    const size_t start = bytes.rfind("\x1b[", end);
    if (start == std::string::npos) return -1;
    const std::string digits = bytes.substr(start + 2, end - start - 2);
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos) {
      return std::stoi(digits);
    }
  }
  return -1;
}

// Insert switches the field editor between inserting and overwriting; the user sees which by
// the cursor's shape, so the shape must reach the terminal when the key is pressed and not
// when the program ends; at the end the terminal gets its own shape back (style 0, not the
// steady block that "Se" of xterm-like terminals asks for).
TEST_F(InteractiveSessionTest, InsertKeyShapesTheCursorAtOnce) {
  const fs::path recording = fs::path(work_.path()) / "terminal.bytes";
  ASSERT_NO_FATAL_FAILURE(StartWithReportsOnTheScreen());
  session_->SendKeys({"2"});
  ASSERT_TRUE(session_->WaitForText("F1 - Search   F2 - Quit"));
  session_->Type("abc");
  session_->SendKeys({"Home"});
  ASSERT_TRUE(session_->WaitForText("Surname: abc"));
  session_->RecordOutput(recording.string());
  session_->SendKeys({"Insert"});
  EXPECT_TRUE(WaitForBytes(recording, "\x1b[2 q"));  // block: overwriting
  session_->Type("X");
  ASSERT_TRUE(session_->WaitForText("Surname: Xbc"));
  session_->SendKeys({"Insert"});
  EXPECT_TRUE(WaitForBytes(recording, "\x1b[4 q"));  // underline: inserting
  session_->SendKeys({"C-y", "F2"});  // a blank field, so no name lookup holds the form
  ASSERT_TRUE(session_->WaitForText("Are you sure? (Y/N)"));
  session_->SendKeys({"y"});
  ASSERT_TRUE(session_->WaitForText("Identify Starting Individual"));
  session_->SendKeys({"0"});
  EXPECT_TRUE(session_->WaitForRestoredExit(0));
  EXPECT_EQ(LastCursorStyle(recording), 0);
}

TEST_F(InteractiveSessionTest, CtrlCGivesTheCursorItsOwnShapeBack) {
  const fs::path recording = fs::path(work_.path()) / "terminal.bytes";
  ASSERT_NO_FATAL_FAILURE(StartWithReportsOnTheScreen());
  session_->SendKeys({"2"});
  ASSERT_TRUE(session_->WaitForText("F1 - Search   F2 - Quit"));
  session_->RecordOutput(recording.string());
  session_->SendKeys({"Insert"});
  ASSERT_TRUE(WaitForBytes(recording, "\x1b[2 q"));
  session_->SendKeys({"C-c"});
  EXPECT_TRUE(session_->WaitForRestoredExit(128 + SIGINT));
  EXPECT_EQ(LastCursorStyle(recording), 0);
}

// A report longer than the screen, read again after it has passed: paged, searched, left.
TEST_F(InteractiveSessionTest, AReportOnTheScreenIsPagedAndSearchedAfterItEnds) {
  ASSERT_NO_FATAL_FAILURE(StartWithReportsOnTheScreen());
  ASSERT_NO_FATAL_FAILURE(AskForRin("1"));
  session_->SendKeys({"y"});
  ASSERT_TRUE(session_->WaitForRow(24, "                                  Hit <Enter>"));
  EXPECT_EQ(session_->Text().find("Relatives of Thomas"), std::string::npos);

  session_->SendKeys({"Home"});
  ASSERT_TRUE(session_->WaitForText("PgUp PgDn Home End"));
  EXPECT_NE(session_->Row(1).find("Relatives of Thomas Edward ASHWORTH (1)"), std::string::npos)
      << session_->Row(1);
  session_->SendKeys({"PageDown"});
  ASSERT_TRUE(session_->WaitForText(" 25/"));
  session_->SendKeys({"/"});
  ASSERT_TRUE(session_->WaitForText("Find:"));
  session_->Type("second cousins");
  session_->SendKeys({"Enter"});
  ASSERT_TRUE(session_->WaitForText("Second Cousins"));
  session_->SendKeys({"End"});
  ASSERT_TRUE(session_->WaitForText("YATES, Lucy - 1c1r(m)"));
  session_->SendKeys({"Enter"});
  ASSERT_TRUE(session_->WaitForText("Identify Starting Individual"));
  session_->SendKeys({"0"});
  EXPECT_TRUE(session_->WaitForRestoredExit(0));
}

// At the close of a report the bottom row says how the viewer opens; in it the wheel scrolls,
// a click picks a line, and R on a line of the index of names tells how its person is related.
TEST_F(InteractiveSessionTest, TheViewerIsFoundAndTakesTheMouseAndRelationsFromTheIndex) {
  ASSERT_NO_FATAL_FAILURE(StartWithReportsOnTheScreen());
  ASSERT_NO_FATAL_FAILURE(AskForRin("1"));
  session_->SendKeys({"y"});
  ASSERT_TRUE(session_->WaitForRow(24, "                                  Hit <Enter>"));
  ASSERT_TRUE(session_->WaitForRow(25, "                        \u2191\u2193 PgUp PgDn / Find  R Relation"));

  session_->SendKeys({"End"});
  ASSERT_TRUE(session_->WaitForText("YATES, Lucy - 1c1r(m)"));
  const std::string last_page_top = session_->Row(1);
  // Two notches up (X10 reports of button 64), then a click on row 5.
  session_->SendBytes({0x1b, '[', 'M', 32 + 64, 32 + 10, 32 + 10});
  session_->SendBytes({0x1b, '[', 'M', 32 + 64, 32 + 10, 32 + 10});
  ASSERT_TRUE(session_->WaitForText("/296"));
  session_->SendBytes({0x1b, '[', 'M', 32 + 0, 32 + 10, 32 + 5});
  session_->SendBytes({0x1b, '[', 'M', 32 + 3, 32 + 10, 32 + 5});
  ASSERT_TRUE(session_->WaitForText(" 271/296"));
  EXPECT_NE(session_->Row(1), last_page_top);
  EXPECT_EQ(session_->Row(5), "FOX, David -  n(m)");
  session_->SendKeys({"R"});
  ASSERT_TRUE(session_->WaitForText("How RIN 12 is related to RIN 1"));
  EXPECT_TRUE(session_->WaitForText("RIN 1 to RIN 12: wife's uncle"));
  session_->SendKeys({"Escape"});
  ASSERT_TRUE(session_->WaitForText(" 271/296"));
  session_->SendKeys({"Enter"});
  ASSERT_TRUE(session_->WaitForText("Identify Starting Individual"));
  session_->SendKeys({"0"});
  EXPECT_TRUE(session_->WaitForRestoredExit(0));
}

// A surname known only by its start: "ash*" offers each Ashworth in turn; a misspelt one is
// answered with the nearest names of the tree.
TEST_F(InteractiveSessionTest, AStarSearchOffersEveryNameThatBeginsWithTheText) {
  ASSERT_NO_FATAL_FAILURE(StartWithReportsOnTheScreen());
  session_->SendKeys({"2"});
  ASSERT_TRUE(session_->WaitForText("F1 - Search   F2 - Quit"));
  session_->Type("ashwerth");
  session_->SendKeys({"Enter"});
  ASSERT_TRUE(session_->WaitForText("Name not found in NAME2.DAT.  Hit <Enter>"));
  EXPECT_NE(session_->Row(24).find("Ashworth"), std::string::npos) << session_->Row(24);
  session_->SendKeys({"Enter", "C-y"});
  ASSERT_TRUE(session_->WaitForRow(24, ""));
  session_->Type("ash*");
  session_->SendKeys({"F1"});
  ASSERT_TRUE(session_->WaitForText("Is this the match? (Y/N)"));
  EXPECT_EQ(session_->Row(3).rfind("Surname: Ashworth", 0), 0u) << session_->Row(3);
  const std::string first = session_->Row(23);
  session_->SendKeys({"n"});
  ASSERT_TRUE(session_->WaitForText("Continue with the search? (Y/N)"));
  session_->SendKeys({"y"});
  ASSERT_TRUE(session_->WaitForText("Is this the match? (Y/N)"));
  EXPECT_NE(session_->Row(23), first);
  EXPECT_EQ(session_->Row(3).rfind("Surname: Ashworth", 0), 0u) << session_->Row(3);
  session_->SendKeys({"n"});
  ASSERT_TRUE(session_->WaitForText("Continue with the search? (Y/N)"));
  session_->SendKeys({"n"});
  ASSERT_TRUE(session_->WaitForText("Identify Starting Individual"));
  session_->SendKeys({"0"});
  EXPECT_TRUE(session_->WaitForRestoredExit(0));
}

TEST_F(InteractiveSessionTest, MouseChoosesTheMenuItems) {
  StartProgram();
  OpenDemoDatabase();
  // "0.  Return to System", the fifth item of the output menu below its top edge on row 8.
  const int row = 8 + 5;
  const int column = 25;
  session_->SendBytes({0x1b, '[', 'M', 32 + 0, 32 + column, 32 + row});
  session_->SendBytes({0x1b, '[', 'M', 32 + 3, 32 + column, 32 + row});
  EXPECT_TRUE(session_->WaitForRestoredExit(0));
}

TEST_F(InteractiveSessionTest, EscLeavesFromTheFirstMenu) {
  StartProgram();
  session_->SendKeys({"Escape"});
  EXPECT_TRUE(session_->WaitForRestoredExit(0));
}

TEST_F(InteractiveSessionTest, CtrlCLeavesTheTerminalAsItWas) {
  ASSERT_NO_FATAL_FAILURE(StartWithReportsOnTheScreen());
  session_->SendKeys({"1"});
  ASSERT_TRUE(session_->WaitForText("Which RIN?"));
  session_->Type("12");
  session_->SendKeys({"C-c"});
  EXPECT_TRUE(session_->WaitForRestoredExit(128 + SIGINT));
}

}  // namespace
}  // namespace kr
