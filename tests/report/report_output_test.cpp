#include "report/report_output.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "common/refused_file_calls.h"
#include "platform/printer_stream.h"
#include "report/index_of_names.h"
#include "report_test_support.h"

namespace kr {
namespace {

class ReportOutputTest : public test::ReportFixture {
 protected:
  // Notes about the report stand on the bottom row, where they cover no line of it.
  static std::string MessageRow() {
    std::string row = ScreenLines()[24];
    row.erase(0, std::min(row.size(), row.find_first_not_of(' ')));
    return row;
  }
  static bool MessageColours() {
    const std::string row = ScreenLines()[24];
    const int column = static_cast<int>(row.find_first_not_of(' ')) + 1;
    return CellAt(25, column).fg == 14 && CellAt(25, column).bg == 4;
  }
  // Refuses every call on the named file.
  static test::RefusedFileCalls::Refusal EveryCallOn(const std::string& name) {
    return [name](test::FileCall, const std::string& path) {
      return std::filesystem::path(path).filename() == name;
    };
  }
};

TEST_F(ReportOutputTest, TheReportFileIsAppendedToAndAStaleIndexFileIsNotRead) {
  settings.Destination = kToReportFile;
  dir.Write("PRINT.DAT", "an earlier report\r\n");
  dir.Write("KR.IDX", "LEFT, Over - s\r\n");
  ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
  ReportFileLine("Relatives of Ann");
  ReportFileLine("");
  ReportFileLine("\x82\xE1\xFF");  // CP437 bytes go out unchanged
  IndexFileLine("ANN, - s", 1);
  CloseReportFiles();
  EXPECT_EQ(dir.Read("PRINT.DAT"), "an earlier report\r\nRelatives of Ann\r\n\r\n\x82\xE1\xFF\r\n");
  EXPECT_EQ(dir.Read("KR.IDX"), "ANN, - s\r\n");
  EXPECT_FALSE(ReportOutputFailed());
}

// The lines kept for the viewer are UTF-8 whatever the report's character set, and a line
// longer than the screen is kept as the one line it is, so that the viewer numbers the lines
// after it as the report does; an empty line is one empty line.
TEST_F(ReportOutputTest, KeptScreenLinesAreTheLinesAsWritten) {
  StartKeepingScreenLines();
  ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
  ScreenLine("M\x81LLER, Ann");
  ScreenLine("");
  EndReportOutput();
  ASSERT_TRUE(StartReportOutput(dir.dos(), settings, TextCode::Utf8));
  const std::string wide = std::string(79, '-') + "山田";
  ScreenLine("ZIELIŃSKA, Anna");
  ScreenLine("");
  ScreenLine(wide);
  EndReportOutput();
  EXPECT_EQ(KeptScreenLines(),
            (std::vector<std::string>{"MüLLER, Ann", "", "ZIELIŃSKA, Anna", "", wide}));
  EXPECT_EQ(ScreenLines()[2], "ZIELIŃSKA, Anna");
  EXPECT_EQ(ScreenLines()[5], "山田");
}

TEST_F(ReportOutputTest, AnIndexOrReportFileThatCannotBeMadeEndsTheReportWithAMessage) {
  const struct {
    const char* refused;
    const char* message_start;
  } cases[] = {{"KR.IDX", "KR.IDX cannot be written in "},
               {"PRINT.DAT", "The report file "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    ClearScreen();
    settings.Destination = kToReportFile;
    dir.Write("PARENTS.DAT", " 1 \r\n");
    {
      const test::RefusedFileCalls refused(EveryCallOn(c.refused));
      EXPECT_FALSE(StartReportOutput(dir.dos(), settings));
      EXPECT_TRUE(ReportOutputFailed());
      EXPECT_EQ(MessageRow().rfind(c.message_start, 0), 0u) << MessageRow();
      EXPECT_TRUE(MessageColours());
      ReportFileLine("lost quietly");
      IndexFileLine("lost quietly", 1);
    }
    FinishReport(dir.dos(), settings);
    EXPECT_FALSE(dir.Exists("PARENTS.DAT"));
    EXPECT_FALSE(dir.Exists("KR.IDX"));
    std::filesystem::remove(dir.path() + "/PRINT.DAT");
  }
}

// The kept rows know their person: a listing line by its RIN, an index line by the KR.IDX line
// it shows, also when the index holds only the start of a long one.
TEST_F(ReportOutputTest, KeptRowsKnowThePersonOfListingAndIndexLines) {
  StartKeepingScreenLines();
  ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
  KeepLinesOfReport(5);
  const std::string long_line = "LONGNAME" + std::string(90, 'x') + ", Ann - d";
  IndexFileLine("SMITH, Ann - d", 7);
  IndexFileLine("SMITH, Ann - d", 8);
  IndexFileLine(long_line, 9);
  ScreenLine("     7.  Ann SMITH (1850-)");
  ScreenLine("Index of Names");
  KeepIndexLines();
  ScreenLine(long_line.substr(0, 79));
  ScreenLine("SMITH, Ann - d");
  ScreenLine("SMITH, Ann - d");
  ScreenLine("OTHER, Line - s");
  EndReportOutput();
  std::vector<int32_t> people;
  for (const KeptLineOwner& owner : KeptLineOwners()) {
    EXPECT_EQ(owner.starting_rin, 5);
    people.push_back(owner.person);
  }
  EXPECT_EQ(people, (std::vector<int32_t>{7, 0, 9, 7, 8, 0}));
}

// Whole index lines (a tree held as written) that wrap: the first row is the person's of the
// whole line, even where two lines share it, the continuation nobody's.
TEST_F(ReportOutputTest, AWrappedIndexLineBelongsToItsPersonOnItsFirstRowOnly) {
  StartKeepingScreenLines();
  ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
  KeepLinesOfReport(5);
  const std::string start = "LOWICKI, Lukasz " + std::string(80, 'x');
  const std::vector<std::string> wholes{start + " Konstantin - d", start + " Konstantin - s",
                                        "ANDERSEN, Zoe - gd"};
  IndexFileLine(wholes[1], 7);
  IndexFileLine(wholes[0], 4);
  IndexFileLine(wholes[2], 6);
  KeepIndexLines();
  for (const std::string& whole : wholes) {
    NextIndexLine(whole);
    ScreenLine(whole.substr(0, 80));
    if (whole.size() > 80) ScreenLine("         " + whole.substr(80));
  }
  EndReportOutput();
  std::vector<int32_t> people;
  for (const KeptLineOwner& owner : KeptLineOwners()) people.push_back(owner.person);
  EXPECT_EQ(people, (std::vector<int32_t>{4, 0, 7, 0, 6}));
}

TEST_F(ReportOutputTest, AFullDiskShowsAtTheEndOfTheReportAtTheLatest) {
  settings.Destination = kToReportFile;
  settings.OutputFile = "/dev/full";
  ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
  for (int i = 0; i < 5000 && !ReportOutputFailed(); ++i) ReportFileLine("a line of the report");
  CloseReportFiles();
  EXPECT_TRUE(ReportOutputFailed());
  EXPECT_EQ(MessageRow(), "The report file /dev/full cannot be written; the report ends.");
  const ReportOutcome outcome = TakeReportOutcome();
  EXPECT_EQ(outcome.kind, ReportEnd::Failed);
  EXPECT_EQ(outcome.problem.Whole(), "The report file /dev/full cannot be written");
  EXPECT_EQ(ScreenWords(outcome), MessageRow());
}

TEST_F(ReportOutputTest, APrinterThatCannotBeOpenedIsReportedOnceAndTheReportGoesOn) {
  // The spool directory does not exist yet, so the open fails until it is created further down.
  const std::string printer = dir.path() + "/spool/printer.out";
  SetPrinterName(printer);
  settings.Destination = kToPrinter;
  ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
  ScreenLine("Relatives of Ann");
  PrinterLine(settings, "Relatives of Ann");
  EXPECT_EQ(MessageRow().rfind("Printer ...", 0), 0u) << MessageRow();
  EXPECT_NE(MessageRow().find("/spool/printer.out: No such file or directory; report on screen"),
            std::string::npos)
      << MessageRow();
  EXPECT_TRUE(MessageColours());
  EXPECT_FALSE(ReportOutputFailed());
  EXPECT_EQ(ScreenLines()[0], "Relatives of Ann");

  // Not tried again within the report, even once the printer could be opened.
  std::filesystem::create_directory(dir.path() + "/spool");
  ClearScreen();
  PrinterLine(settings, "next line");
  EndReportOutput();
  EXPECT_FALSE(std::filesystem::exists(printer));
  EXPECT_EQ(MessageRow(), "");

  // The next report tries again.
  ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
  PrinterLine(settings, "second report");
  EndReportOutput();
  EXPECT_EQ(dir.Read("spool/printer.out"), "second report\r\n");
}

TEST_F(ReportOutputTest, APrinterThatNobodyReadsIsReportedInsteadOfWaitingForever) {
  const std::string printer = dir.path() + "/printer.fifo";
  // Opening a FIFO for writing normally blocks until a reader appears, and none does here.
  ASSERT_EQ(::mkfifo(printer.c_str(), 0600), 0);
  SetPrinterName(printer);
  settings.Destination = kToPrinter;
  ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
  PrinterLine(settings, "Relatives of Ann");
  EXPECT_NE(MessageRow().find("nothing is reading from it; report on screen"), std::string::npos)
      << MessageRow();
  EndReportOutput();
}

TEST_F(ReportOutputTest, APrinterCommandReceivesTheBytesThroughAPipe) {
  // A leading bar makes the rest a shell command that reads the print stream on its standard
  // input.
  SetPrinterName("|cat > '" + dir.path() + "/piped.out'");
  settings.Destination = kToPrinter;
  settings.LeftMargin = 2;
  ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
  PrinterLine(settings, "line");
  PrinterLine(settings, "");
  PrinterBytes("\f");
  EndReportOutput();
  // The left margin of 2 goes before text but not before an empty line, and PrinterBytes adds
  // neither margin nor line end.
  EXPECT_EQ(dir.Read("piped.out"), "  line\r\n\r\n\f");
  EXPECT_EQ(MessageRow(), "");
}

TEST_F(ReportOutputTest, AFailingPrinterCommandGivesAMessageAndNoCrash) {
  settings.Destination = kToPrinter;
  // The last three names each lead to a database file: by its own name, through a symbolic link
  // and through a hard link. INDIV2.DAT need not exist to be refused, and it must not be created.
  const struct {
    std::string printer_name;
    std::string message_part;
  } cases[] = {
      {"|exit 3", "Printer |exit 3: stopped taking output (Broken pipe); report on screen only."},
      {"", "Printer: no printer is set up; report on screen only."},
      {"|  ", "Printer |  : the command is empty; report on screen only."},
      {dir.path() + "/INDIV2.DAT", "a database file is never printed to; report on screen"}, 
      {dir.path() + "/linked.prn", "a database file is never printed to; report on screen"},
      {dir.path() + "/second_name.prn", "a database file is never printed to; report on screen"},
  };
  // A printer file that is a link to a database's file would have the report appended to it.
  std::filesystem::create_directories(dir.path() + "/paf");
  dir.Write("paf/MARR2.DAT", "records");
  std::filesystem::create_symlink(dir.path() + "/paf/MARR2.DAT", dir.path() + "/linked.prn");
  // Or a second hard link of one of this report's own database files.
  dir.Write("NAME2.DAT", "names");
  // A hard link has no target path to resolve, so the name gives nothing away and the file itself
  // must be recognised.
  std::filesystem::create_hard_link(dir.path() + "/NAME2.DAT", dir.path() + "/second_name.prn");
  const std::string lots(1 << 20, 'x');  // more than a pipe holds once its reader is gone
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printer_name);
    ClearScreen();
    SetPrinterName(c.printer_name);
    // Each name gets a report of its own, because a printer that failed is not tried again within
    // the same one.
    ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
    PrinterBytes(lots);
    EndReportOutput();
    EXPECT_NE(MessageRow().find(c.message_part), std::string::npos) << MessageRow();
  }
  EXPECT_FALSE(dir.Exists("INDIV2.DAT"));
  EXPECT_EQ(dir.Read("paf/MARR2.DAT"), "records");
  EXPECT_EQ(dir.Read("NAME2.DAT"), "names");

  // A command that takes everything and then fails is reported when the report ends.
  ClearScreen();
  // cat drains the pipe, so no write fails and only the exit status, 4, tells of the trouble once
  // the command ends.
  SetPrinterName("|cat >/dev/null; exit 4");
  ASSERT_TRUE(StartReportOutput(dir.dos(), settings));
  PrinterBytes("page");
  EndReportOutput();
  EXPECT_EQ(MessageRow(), "Printer |cat >/dev/null; exit 4: command failed (status 4).");
}

}  // namespace
}  // namespace kr
