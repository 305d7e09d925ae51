#pragma once
// The printer as a byte stream named by a setting: a host path (a device or a file, appended
// to) or "|command" (a pipe to the command's standard input). The stream opens at the first
// byte and stays open until ClosePrinter; a printer that cannot be opened or written fails
// once and stays failed until ClosePrinter, so a report is never slowed by retries.
//
// The printer can also be the system's print queue: the stream is then kept in memory and,
// once closed, handed whole to the delivery, which typesets it and queues the pages.
#include <functional>
#include <string>
#include <string_view>

#include "platform/outcome.h"

namespace kr {

// Whether the system's print queue can be reached (its lp command is on PATH).
bool PrintQueueAvailable();
// Replaces the printer; an open stream is closed first.
void SetPrinterName(std::string printer_name);
const std::string& PrinterName();

// Takes the whole stream of one printout; what stopped it from being queued, in a few words, or
// nothing when it was.
using PrintQueueDelivery = std::function<Problem(std::string_view stream)>;
// Replaces the printer with the print queue, which delivery feeds; an open stream is closed
// first. PrinterName() then names the queue for messages.
void UsePrintQueue(PrintQueueDelivery delivery);
// Whether the printer is the print queue, whose stream is typeset rather than sent to a device:
// it takes the report's texts in any character set.
bool PrinterIsPrintQueue();

// The printer as chosen now, to be chosen again after a report was printed elsewhere for a
// while (into memory, to be typeset).
struct PrinterChoice {
  std::string name;
  PrintQueueDelivery queue;  // empty unless the printer is the print queue
};
PrinterChoice ChosenPrinter();
// Closes any open stream first.
void ChoosePrinter(PrinterChoice choice);

// How the printer took what it was given; the problem ("Printer NAME: why") names the printer.
enum class PrinterEnd {
  Taken,
  Failed,   // it cannot be opened or written
  Stalled,  // it failed after it stalled in this run (PrinterRun), in this report or before
};
using PrinterOutcome = Outcome<PrinterEnd>;

// Sends bytes exactly as given.
PrinterOutcome WritePrinterBytes(std::string_view bytes);
// Fails the printer with problem as an open that failed would, until ClosePrinter: for a printer
// that the caller knows must not be written (another name of a database file).
void RefusePrinter(std::string problem);
// Flushes and closes the stream (waits for a printer command to end); a failure when the last
// bytes could not be delivered or the command failed.
PrinterOutcome ClosePrinter();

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
