#pragma once
// The destinations of one report's lines: the screen always, the printer (kToPrinter) or the
// report file (kToReportFile), and the index work file KR.IDX. The report file and KR.IDX stay
// open from StartReportOutput to EndReportOutput (which FinishReport calls), so that each line
// costs no open and close; they receive exactly the bytes, in the same order, that opening and
// appending per line would give, and they are complete and closed whenever a report ends,
// stops or fails.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "family/family_tree.h"
#include "platform/outcome.h"
#include "report/report_outcome.h"
#include "report/run_settings.h"

namespace kr {

// Opens KR.IDX for appending in directory and, for kToReportFile, the report file; a printer
// that cannot be opened is a problem noted, and the report goes on to the screen. False, with
// the problem noted, when KR.IDX or the report file cannot be opened. The bottom row is the
// report's own from here on: no note stands there yet. texts is the character set of the
// report's lines, which the screen shows as such.
bool StartReportOutput(std::string_view directory, const RunSettings& settings,
                       TextCode texts = TextCode::Cp437);
// The tree whose texts a UTF-8 report's printed lines are spelt in code page 437 by; none:
// each letter the code page lacks as its base letter, else "?".
void SpellPrintedLinesBy(const FamilyTree* tree);
void ScreenLine(std::string_view text);
// The RIN of a person line of the report ("   123.  John SMITH (1850-)"), or 0 for any other.
int32_t PersonLineRin(std::string_view line);
// From now on every screen line of the reports is also kept, for paging through them once they
// have passed (the menus); the lines kept so far are dropped. The command line never asks: it
// shows no screen, and a large report's lines would only cost memory.
void StartKeepingScreenLines();
// One entry per line the reports since StartKeepingScreenLines printed, in UTF-8; a line wider
// than the screen took more than one row.
const std::vector<std::string>& KeptScreenLines();
// Whom each kept row is about, entry for entry: the person of a listing or index line (0 for
// other rows) and the starting individual of the report the row belongs to.
struct KeptLineOwner {
  int32_t person = 0;
  int32_t starting_rin = 0;
};
const std::vector<KeptLineOwner>& KeptLineOwners();
// The rows kept from now on belong to the report of starting_rin.
void KeepLinesOfReport(int32_t starting_rin);
// From now on to the report's end the rows kept are lines of the index of names, each about
// the person whose KR.IDX line it is.
void KeepIndexLines();
// The index line printed next, whole, which may go over several rows: the first row kept is
// its person's, the rows it wraps onto nobody's.
void NextIndexLine(std::string_view whole);
// The left margin in front of a non-empty line, then CR LF.
void PrinterLine(const RunSettings& settings, std::string_view text);
void PrinterBytes(std::string_view bytes);
// Text then CR LF, bytes unchanged; between StartReportOutput and EndReportOutput only.
void ReportFileLine(std::string_view text);
// The one place that tells the destinations apart: lines to the printer by PrinterLine or to the
// report file by ReportFileLine, as settings.Destination says; nothing for the screen alone.
void DestinationLines(const RunSettings& settings, std::initializer_list<std::string_view> lines);
// Lines on the screen, then the same lines on the destination. Page accounting for the printer is
// the caller's.
void ReportLines(const RunSettings& settings, std::initializer_list<std::string_view> lines);
// rin: the person the line names, so that the index's row of it can be told whose it is.
void IndexFileLine(std::string_view text, int32_t rin);
// A problem of the report, shown at once in the screen's words on the bottom row, where it
// covers no line of the report, and kept for the outcome the report returns. A failure outweighs
// a printer problem kept before it; otherwise the first problem is kept.
void NoteReportProblem(ReportEnd kind, Problem problem);
// A note about the report as a whole (it was stopped, it waits) on the bottom row, where "Hit
// any key to quit" stood, so that it covers no line of the report; cursor and colours come back.
void ShowReportNote(std::string_view text);
// Whether a note or a problem stands on the bottom row since this report's screen began.
bool ReportNoteShown();
// True once a write to the report file or KR.IDX failed; the driver then ends the report.
bool ReportOutputFailed();
// A report begins: no problem is kept and no note stands on the bottom row.
void StartReportNotes();
// What the report came to by its problems (Made when none was noted), and forgets them; a note
// shown stays on the bottom row.
ReportOutcome TakeReportOutcome();
// KR.IDX complete on disk, so that the index of names can read it back.
void CloseIndexFile();
// The report file and KR.IDX complete on disk; the printer stays open.
void CloseReportFiles();
// Flushes and closes the report file, KR.IDX and the printer stream.
void EndReportOutput();
// The settings the latest report started with: the printer settings that its printed stream
// was laid out by, for whoever typesets that stream once it is closed.
const RunSettings& LatestReportSettings();
// The character set of the latest report's lines, its printed stream's included.
TextCode LatestReportTexts();

}  // namespace kr
