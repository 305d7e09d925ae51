#pragma once
// The destinations of one report's lines: the screen always, the printer (kToPrinter) or the
// report file (kToReportFile), and the index work file KR.IDX. The report file and KR.IDX stay
// open from StartReportOutput to EndReportOutput (which FinishReport calls), so that each line
// costs no open and close; they receive exactly the bytes, in the same order, that opening and
// appending per line would give, and they are complete and closed whenever a report ends,
// stops or fails.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "family/family_tree.h"
#include "report/run_settings.h"

namespace kr {

// Opens KR.IDX for appending in directory and, for kToReportFile, the report file; a printer
// that cannot be opened gives a message on screen and the report goes on to the screen. False,
// with the message shown, when KR.IDX or the report file cannot be opened. texts is the
// character set of the report's lines, which the screen shows as such.
bool StartReportOutput(std::string_view directory, const RunSettings& settings,
                       TextCode texts = TextCode::Cp437);
void ScreenLine(std::string_view text);
// From now on every screen line of the reports is also kept, for paging through them once they
// have passed (the menus); the lines kept so far are dropped. The command line never asks: it
// shows no screen, and a large report's lines would only cost memory.
void StartKeepingScreenLines();
// One entry per line the reports since StartKeepingScreenLines printed, in UTF-8; a line wider
// than the screen took more than one row.
const std::vector<std::string>& KeptScreenLines();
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
void IndexFileLine(std::string_view text);
// before + name + after; a name that would carry the message past 80 columns shows only its
// last characters behind "..." (at least 12 of them).
std::string MessageWithName(std::string_view before, std::string_view name,
                            std::string_view after);
// A message of the report on row 23 in the message colours; the cursor and colours come back so
// that the report's lines carry on where they were. ReportOutputProblem() then returns it.
void ShowReportMessage(std::string_view text);
// A note about the report as a whole (it was stopped, the printer failed) on row 25, where "Hit
// any key to quit" stood, so that it covers no line of the report; cursor and colours come back.
void ShowReportNote(std::string_view text);
// True once a write to the report file or KR.IDX failed; the driver then ends the report.
bool ReportOutputFailed();
// The last message shown about an output destination (the printer included), empty when none;
// for runs whose screen nobody sees.
std::string ReportOutputProblem();
// Once the problem was told, so that a later report that starts no output (a deleted starting
// individual) is not blamed for it.
void ForgetReportOutputProblem();
// KR.IDX complete on disk, so that the index of names can read it back.
void CloseIndexFile();
// The report file and KR.IDX complete on disk; the printer stays open.
void CloseReportFiles();
// Flushes and closes the report file, KR.IDX and the printer stream.
void EndReportOutput();

}  // namespace kr
