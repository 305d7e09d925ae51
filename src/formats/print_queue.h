#pragma once
// Printing through the system's print queue: the printer stream of a report typeset as PDF
// and queued to the default printer with lp, so that any printer the print system drives
// prints it (the raw stream suits a text printer only).
#include <string>
#include <string_view>

#include "platform/outcome.h"

namespace kr {

enum class QueueEnd {
  Queued,
  NoLpProgram,  // lp is not installed
  NotStarted,   // lp is there but could not be started
  Refused,      // lp ended with a failure; its own words are in the problem
  NotTypeset,   // the stream could not be made into pages
};
using QueueOutcome = Outcome<QueueEnd>;

// The delivery the printer uses as the print queue: stream, as one report sent it, typeset
// with the printer settings that report ran with, then queued.
QueueOutcome QueuePrinterStream(std::string_view stream);

// pdf queued to the default destination under title.
QueueOutcome QueuePdf(const std::string& pdf, const std::string& title);

}  // namespace kr
