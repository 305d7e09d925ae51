#pragma once
// The printer as a byte stream named by a setting: a host path (a device or a file, appended
// to) or "|command" (a pipe to the command's standard input). The stream opens at the first
// byte and stays open until ClosePrinter; a printer that cannot be opened or written fails
// once and stays failed until ClosePrinter, so a report is never slowed by retries.
#include <string>
#include <string_view>

namespace kr {

// "|lp -o raw" when lp is on PATH, otherwise empty (no printer).
std::string DefaultPrinterName();
// Replaces the printer; an open stream is closed first.
void SetPrinterName(std::string printer_name);
const std::string& PrinterName();

// Sends bytes exactly as given. False when the printer cannot be opened or written;
// PrinterProblem() then tells why in a few words, without the printer's name.
bool WritePrinterBytes(std::string_view bytes);
std::string PrinterProblem();
// Fails the printer with problem as an open that failed would, until ClosePrinter: for a printer
// that the caller knows must not be written (another name of a database file).
void RefusePrinter(std::string problem);
// Flushes and closes the stream (waits for a printer command to end). False, with
// PrinterProblem() set, when the last bytes could not be delivered or the command failed.
bool ClosePrinter();

// Held for a run of reports one after another (a RIN file, the RINs of a command line): once
// the printer has stalled in one of them (taken nothing for the stall limit, 10 seconds), the
// run's later reports are not held up by it again; their writes fail at once with the same
// problem. A new printer name clears the stall. One run at a time.
class PrinterRun {
 public:
  PrinterRun();
  ~PrinterRun();
  PrinterRun(const PrinterRun&) = delete;
  PrinterRun& operator=(const PrinterRun&) = delete;
};
// True within a run once its printer has stalled.
bool PrinterStalledInRun();

}  // namespace kr
