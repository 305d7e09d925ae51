#include "report/report_output.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <deque>
#include <optional>
#include <string>

#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/printer_stream.h"
#include "platform/program_exit.h"
#include "platform/text_hash.h"
#include "platform/text_screen.h"
#include "platform/unicode_text.h"
#include "report/block_writer.h"
#include "report/report_files.h"
#include "report/work_files.h"
#include "ui/message_line.h"
#include "ui/screen_colours.h"

namespace kr {
namespace {

struct ReportOutputState {
  std::string directory;
  std::string report_file_name;
  BlockWriter report_file;
  BlockWriter index_file;
  // What KR.IDX was given, for the index to check what it reads back.
  bool failed = false;
  bool printer_problem_shown = false;
  ReportOutcome outcome;
  bool note_shown = false;
  // Closes the report's files and the printer when the program ends in mid-report.
  std::optional<ExitCleanup> end_at_exit;
  bool keep_screen_lines = false;
  std::vector<std::string> screen_lines;
  RunSettings settings;  // of the report started last
  std::vector<KeptLineOwner> line_owners;
  int32_t kept_report = 0;
  // The people of the KR.IDX lines by their text, in the order written, while lines are kept:
  // two people with one index line are told apart by that order, which the sorted index keeps.
  // Keyed: the lines hold names from the file, which could all be chosen to share a fixed hash.
  std::unordered_map<std::string, std::deque<int32_t>, KeyedTextHash> index_people;
  bool keeping_index = false;
  // The whole index line whose rows are printed now; nullopt before its first row is kept.
  std::optional<std::string> next_index_line;
  bool index_lines_whole = false;
  // The character set of the report's lines: a PAF database's, or UTF-8 for a tree held as
  // written.
  TextCode texts = TextCode::Cp437;
  const FamilyTree* spelling = nullptr;
};

ReportOutputState g_output;

void FailReportFile() {
  if (!g_output.failed) {
    NoteReportProblem(ReportEnd::Failed,
                      {"The report file ", g_output.report_file_name, " cannot be written"});
  }
  g_output.failed = true;
  g_output.report_file = BlockWriter();
}

void FailIndexFile() {
  if (!g_output.failed) {
    NoteReportProblem(ReportEnd::Failed, {"KR.IDX cannot be written in ", g_output.directory, {}});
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

void NoteReportProblem(ReportEnd kind, Problem problem) {
  ReportOutcome& kept = g_output.outcome;
  const bool outweighs = kept.kind == ReportEnd::Made ||
                         (IsPrinterProblem(kept.kind) && !IsPrinterProblem(kind));
  if (!outweighs) return;
  kept = {kind, std::move(problem)};
  ShowReportNote(ScreenWords(kept));
}

void ShowReportNote(std::string_view text) {
  const ReportPlaceKept place;
  SetColours(kNormalFg, kNormalBg);
  BlankRow(kScreenRows, kScreenColumns);
  // Short notes stand where "Hit any key to quit" stood; long ones from the first column.
  const size_t shown = std::min<size_t>(text.size(), kScreenColumns);
  LocateCursor(kScreenRows, shown + 24 <= kScreenColumns ? 25 : 1);
  SetColours(kMessageFg, kMessageBg);
  // No line end: a note is no line of the report, and the line transcript, which takes the
  // report to standard output, must not receive it.
  PrintText(text.substr(0, shown));
  g_output.note_shown = true;
}

bool ReportNoteShown() { return g_output.note_shown; }

bool StartReportOutput(std::string_view directory, const RunSettings& settings, TextCode texts) {
  EndReportOutput();
  g_output.texts = texts;
  g_output.directory = std::string(directory);
  g_output.report_file_name = SettingText(settings.OutputFile);
  g_output.settings = settings;
  g_output.failed = false;
  // A printer that stalled in an earlier report of the run was said to be left then, once.
  g_output.printer_problem_shown = PrinterStalledInRun();
  g_output.outcome = {};
  g_output.note_shown = false;
  g_output.end_at_exit.emplace([] { EndReportOutput(); });

  // Made anew: one left by a run that was killed would put its names into this report's index.
  g_output.index_file = BlockWriter(CreateOwnFile(g_output.directory, "KR.IDX"), kReportBlockBytes,
                                    Tally::Bytes);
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

int32_t PersonLineRin(std::string_view line) {
  if (line.size() < 10 || line.substr(6, 3) != ".  ") return 0;
  int32_t rin = 0;
  bool digits = false;
  for (char c : line.substr(0, 6)) {
    if (c >= '0' && c <= '9') {
      rin = rin * 10 + (c - '0');
      digits = true;
    } else if (c != ' ' || digits) {
      return 0;
    }
  }
  return digits ? rin : 0;
}

namespace {

// The index prints an element of at most a row, without its padding.
std::string IndexKey(std::string_view text) {
  std::string key(text);
  while (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

// The index prints what its element holds of a line, which may be only its start.
int32_t IndexPerson(std::string_view text) {
  const std::string key = IndexKey(text);
  auto found = g_output.index_people.find(key);
  if (found == g_output.index_people.end() || found->second.empty()) {
    found = std::find_if(g_output.index_people.begin(), g_output.index_people.end(),
                         [&key](const auto& entry) {
                           return !key.empty() && entry.first.starts_with(key) &&
                                  !entry.second.empty();
                         });
  }
  if (found == g_output.index_people.end() || found->second.empty()) return 0;
  const int32_t rin = found->second.front();
  found->second.pop_front();
  return rin;
}

}  // namespace

void SpellPrintedLinesBy(const FamilyTree* tree) { g_output.spelling = tree; }

void ScreenLine(std::string_view text) {
  const bool utf8 = g_output.texts == TextCode::Utf8;
  if (utf8) {
    PrintUtf8(text);
    LineEnd();
  } else {
    PrintLine(text);
  }
  if (!g_output.keep_screen_lines) return;
  KeptLineOwner owner{0, g_output.kept_report};
  if (!g_output.keeping_index) {
    owner.person = PersonLineRin(text);
  } else if (g_output.next_index_line) {
    owner.person = IndexPerson(*g_output.next_index_line);
    g_output.next_index_line.reset();
    g_output.index_lines_whole = true;
  } else {
    owner.person = g_output.index_lines_whole ? 0 : IndexPerson(text);
  }
  // Kept whole, in UTF-8 whatever the report's character set: the viewer counts the report's
  // lines, and shows a long one on the rows it wrapped onto.
  g_output.screen_lines.push_back(utf8 ? std::string(text) : Cp437ToUtf8(text));
  g_output.line_owners.push_back(owner);
}

void StartKeepingScreenLines() {
  g_output.keep_screen_lines = true;
  g_output.screen_lines.clear();
  g_output.line_owners.clear();
  g_output.kept_report = 0;
}

const std::vector<std::string>& KeptScreenLines() { return g_output.screen_lines; }

const std::vector<KeptLineOwner>& KeptLineOwners() { return g_output.line_owners; }

void KeepLinesOfReport(int32_t starting_rin) {
  g_output.kept_report = starting_rin;
  g_output.index_people.clear();
  g_output.keeping_index = false;
  g_output.next_index_line.reset();
  g_output.index_lines_whole = false;
}

void KeepIndexLines() { g_output.keeping_index = g_output.keep_screen_lines; }

void NextIndexLine(std::string_view whole) {
  if (g_output.keeping_index) g_output.next_index_line = std::string(whole);
}

void PrinterLine(const RunSettings& settings, std::string_view text) {
  std::string line;
  if (settings.LeftMargin > 0 && !text.empty()) line.assign(settings.LeftMargin, ' ');
  // A printer is driven in code page 437; the print queue typesets the names as they are.
  if (g_output.texts == TextCode::Utf8 && !PrinterIsPrintQueue()) {
    line.append(g_output.spelling ? g_output.spelling->InCodePage437(text)
                                  : Utf8ToCp437Letters(text));
  } else {
    line.append(text);
  }
  line.append("\r\n");
  PrinterBytes(line);
}

void PrinterBytes(std::string_view bytes) {
  PrinterOutcome written = WritePrinterBytes(bytes);
  if (written.kind == PrinterEnd::Taken || g_output.printer_problem_shown) return;
  g_output.printer_problem_shown = true;
  NoteReportProblem(
      written.kind == PrinterEnd::Stalled ? ReportEnd::PrinterLeft : ReportEnd::PrinterFailed,
      std::move(written.problem));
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

void IndexFileLine(std::string_view text, int32_t rin) {
  if (g_output.keep_screen_lines) g_output.index_people[IndexKey(text)].push_back(rin);
  if (!g_output.index_file.IsOpen()) return;
  if (!WriteLine(g_output.index_file, text)) FailIndexFile();
}

bool ReportOutputFailed() { return g_output.failed; }

void StartReportNotes() {
  g_output.outcome = {};
  g_output.note_shown = false;
}

ReportOutcome TakeReportOutcome() {
  ReportOutcome outcome = std::move(g_output.outcome);
  g_output.outcome = {};
  return outcome;
}

void CloseIndexFile() {
  const bool was_open = g_output.index_file.IsOpen();
  if (!g_output.index_file.Close()) {
    FailIndexFile();
  } else if (was_open) {
    RecordWrittenFile(g_output.directory, "KR.IDX", g_output.index_file.Tallied().Check());
  }
}

void CloseReportFiles() {
  CloseIndexFile();
  if (!g_output.report_file.Close()) FailReportFile();
}

void EndReportOutput() {
  g_output.keeping_index = false;
  CloseReportFiles();
  PrinterOutcome closed = ClosePrinter();
  if (closed.kind != PrinterEnd::Taken && !g_output.printer_problem_shown) {
    NoteReportProblem(closed.kind == PrinterEnd::Stalled ? ReportEnd::PrinterLeftAtEnd
                                                         : ReportEnd::PrinterFailedAtEnd,
                      std::move(closed.problem));
  }
  g_output.printer_problem_shown = false;
  g_output.spelling = nullptr;
  g_output.end_at_exit.reset();
}

const RunSettings& LatestReportSettings() { return g_output.settings; }

TextCode LatestReportTexts() { return g_output.texts; }

}  // namespace kr
