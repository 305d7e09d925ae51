#pragma once
// How one relatives report ended, for its caller to word: the menus on the screen's bottom row,
// the command line on standard error.
#include <cstdint>
#include <string>

#include "platform/outcome.h"

namespace kr {

enum class ReportEnd : uint8_t {
  // It ran: to its end, up to a stop, or to the message that the starting individual's record
  // is deleted.
  Made,
  // It ran on the screen, but the printer did not take all of it; the problem says why.
  PrinterFailed,
  // It ran and the printer took every line, but failed as it was closed (a command's status).
  PrinterFailedAtEnd,
  // As the two above, for a printer that stalled: it is left for the rest of the run.
  PrinterLeft,
  PrinterLeftAtEnd,
  // It could not be written to the end (a work file, KR.IDX, the report file, a database file
  // that could not be read); it ended cleanly there.
  Failed,
  // The starting RIN is not one of the database's; nothing was done.
  RinOutOfRange,
  // Another report held the database directory and the wait for it was given up.
  NotMade,
};

using ReportOutcome = Outcome<ReportEnd>;

inline bool IsPrinterProblem(ReportEnd kind) {
  return kind == ReportEnd::PrinterFailed || kind == ReportEnd::PrinterFailedAtEnd ||
         kind == ReportEnd::PrinterLeft || kind == ReportEnd::PrinterLeftAtEnd;
}

inline bool Ran(const ReportOutcome& outcome) {
  return outcome.kind == ReportEnd::Made || IsPrinterProblem(outcome.kind);
}

// The outcome in the words of the screen, at most a row of it; empty for a report made whole.
std::string ScreenWords(const ReportOutcome& outcome);

}  // namespace kr
