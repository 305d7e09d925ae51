#include "report/report_output.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/printer_stream.h"
#include "platform/program_exit.h"
#include "platform/text_screen.h"
#include "platform/unicode_text.h"
#include "report/block_writer.h"
#include "report/report_files.h"
#include "ui/message_line.h"
#include "ui/screen_colours.h"

namespace kr {
namespace {

struct ReportOutputState {
  std::string directory;
  std::string report_file_name;
  BlockWriter report_file;
  BlockWriter index_file;
  bool failed = false;
  bool printer_problem_shown = false;
  std::string problem;
  // Closes the report's files and the printer when the program ends in mid-report.
  std::optional<ExitCleanup> end_at_exit;
  bool keep_screen_lines = false;
  std::vector<std::string> screen_lines;
  // The character set of the report's lines: a PAF database's, or UTF-8 for a tree held as
  // written.
  TextCode texts = TextCode::Cp437;
};

ReportOutputState g_output;

std::string PrinterMessage(std::string_view after) {
  if (PrinterName().empty()) return "Printer: " + PrinterProblem() + std::string(after);
  return MessageWithName("Printer ", PrinterName(), ": " + PrinterProblem() + std::string(after));
}

void FailReportFile() {
  if (!g_output.failed) {
    ShowReportMessage(MessageWithName("The report file ", g_output.report_file_name,
                                      " cannot be written; the report ends."));
  }
  g_output.failed = true;
  g_output.report_file = BlockWriter();
}

void FailIndexFile() {
  if (!g_output.failed) {
    ShowReportMessage(MessageWithName("KR.IDX cannot be written in ", g_output.directory,
                                      "; the report ends."));
  }
  g_output.failed = true;
  g_output.index_file = BlockWriter();
}

bool WriteLine(BlockWriter& file, std::string_view text) {
  return file.Write(text) && file.Write("\r\n");
}

// A message printed aside from the report: the report's next line goes on where the cursor
// was, in the colours it had.
class ReportPlaceKept {
 public:
  ReportPlaceKept()
      : row_(Screen().cursor_row),
        column_(Screen().cursor_column),
        fg_(Screen().fg),
        bg_(Screen().bg) {}
  ~ReportPlaceKept() {
    SetColours(fg_, bg_);
    LocateCursor(row_, column_);
  }
  ReportPlaceKept(const ReportPlaceKept&) = delete;
  ReportPlaceKept& operator=(const ReportPlaceKept&) = delete;

 private:
  int row_, column_, fg_, bg_;
};

// Both files take a line per person listed; in 64 KB at a time they cost a sixteenth of the
// writes that a block of a page would.
constexpr size_t kReportBlockBytes = 65536;

}  // namespace

// A name too long for the message row keeps its end, which tells most about it.
std::string MessageWithName(std::string_view before, std::string_view name,
                            std::string_view after) {
  constexpr size_t kShortest = 12;
  const size_t fixed = before.size() + after.size();
  std::string shown(name);
  if (fixed + shown.size() > kScreenColumns && shown.size() > kShortest) {
    const size_t room = fixed + kShortest < kScreenColumns ? kScreenColumns - fixed : kShortest;
    shown = "..." + shown.substr(shown.size() - (room - 3));
  }
  return std::string(before) + shown + std::string(after);
}

void ShowReportMessage(std::string_view text) {
  const ReportPlaceKept place;
  SetColours(kMessageFg, kMessageBg);
  BlankRow(kMessageRow, kScreenColumns);
  LocateCursor(kMessageRow, 1);
  // No line end: a message is no line of the report, and the line transcript, which takes the
  // report to standard output, must not receive it.
  PrintText(text.substr(0, kScreenColumns));
  g_output.problem = std::string(text);
}

void ShowReportNote(std::string_view text) {
  const ReportPlaceKept place;
  SetColours(kNormalFg, kNormalBg);
  BlankRow(kScreenRows, kScreenColumns);
  // Short notes stand where "Hit any key to quit" stood; long ones from the first column.
  const size_t shown = std::min<size_t>(text.size(), kScreenColumns);
  LocateCursor(kScreenRows, shown + 24 <= kScreenColumns ? 25 : 1);
  SetColours(kMessageFg, kMessageBg);
  PrintText(text.substr(0, shown));
}

bool StartReportOutput(std::string_view directory, const RunSettings& settings, TextCode texts) {
  EndReportOutput();
  g_output.texts = texts;
  g_output.directory = std::string(directory);
  g_output.report_file_name = SettingText(settings.OutputFile);
  g_output.failed = false;
  // A printer that stalled in an earlier report of the run was said to be left then, once.
  g_output.printer_problem_shown = PrinterStalledInRun();
  g_output.problem.clear();
  g_output.end_at_exit.emplace([] { EndReportOutput(); });

  // Made anew: one left by a run that was killed would put its names into this report's index.
  g_output.index_file = BlockWriter(CreateOwnFile(g_output.directory, "KR.IDX"), kReportBlockBytes);
  if (!g_output.index_file.IsOpen()) {
    FailIndexFile();
    return false;
  }
  // A printer file that is a second hard link of a database file has a name of its own, which
  // the printer cannot tell apart; the database's directory is known here.
  if (settings.Destination == kToPrinter && !PrinterName().starts_with('|') &&
      !PrinterName().empty() && IsDatabaseFileOf(PrinterName(), directory)) {
    RefusePrinter("a database file is never printed to");
  }
  if (settings.Destination == kToReportFile) {
    g_output.report_file = BlockWriter(OpenReportFile(g_output.report_file_name, directory, false),
                                       kReportBlockBytes);
    if (!g_output.report_file.IsOpen()) {
      FailReportFile();
      return false;
    }
  }
  return true;
}

void ScreenLine(std::string_view text) {
  const bool utf8 = g_output.texts == TextCode::Utf8;
  if (utf8) {
    PrintUtf8(text);
    LineEnd();
  } else {
    PrintLine(text);
  }
  // Kept whole, in UTF-8 whatever the report's character set: the viewer counts the report's
  // lines, and shows a long one on the rows it wrapped onto.
  if (g_output.keep_screen_lines) {
    g_output.screen_lines.push_back(utf8 ? std::string(text) : Cp437ToUtf8(text));
  }
}

void StartKeepingScreenLines() {
  g_output.keep_screen_lines = true;
  g_output.screen_lines.clear();
}

const std::vector<std::string>& KeptScreenLines() { return g_output.screen_lines; }

void PrinterLine(const RunSettings& settings, std::string_view text) {
  std::string line;
  if (settings.LeftMargin > 0 && !text.empty()) line.assign(settings.LeftMargin, ' ');
  line.append(text);
  line.append("\r\n");
  PrinterBytes(line);
}

void PrinterBytes(std::string_view bytes) {
  if (WritePrinterBytes(bytes) || g_output.printer_problem_shown) return;
  g_output.printer_problem_shown = true;
  ShowReportMessage(PrinterMessage(PrinterStalledInRun()
                                       ? "; this and the later reports on screen only."
                                       : "; report on screen only."));
}

void ReportFileLine(std::string_view text) {
  if (g_output.report_file.IsOpen() && !WriteLine(g_output.report_file, text)) FailReportFile();
}

void DestinationLines(const RunSettings& settings, std::initializer_list<std::string_view> lines) {
  switch (settings.Destination) {
    case kToPrinter:
      for (std::string_view line : lines) PrinterLine(settings, line);
      break;
    case kToReportFile:
      for (std::string_view line : lines) ReportFileLine(line);
      break;
    case kToScreen:
      break;
  }
}

void ReportLines(const RunSettings& settings, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) ScreenLine(line);
  DestinationLines(settings, lines);
}

void IndexFileLine(std::string_view text) {
  if (g_output.index_file.IsOpen() && !WriteLine(g_output.index_file, text)) FailIndexFile();
}

bool ReportOutputFailed() { return g_output.failed; }

std::string ReportOutputProblem() { return g_output.problem; }

void ForgetReportOutputProblem() { g_output.problem.clear(); }

void CloseIndexFile() {
  if (!g_output.index_file.Close()) FailIndexFile();
}

void CloseReportFiles() {
  CloseIndexFile();
  if (!g_output.report_file.Close()) FailReportFile();
}

void EndReportOutput() {
  CloseReportFiles();
  if (!ClosePrinter() && !g_output.printer_problem_shown) {
    ShowReportMessage(
        PrinterMessage(PrinterStalledInRun() ? "; the later reports on screen only." : "."));
  }
  g_output.printer_problem_shown = false;
  g_output.end_at_exit.reset();
}

}  // namespace kr
