#pragma once
// What a report came to, in the words of the command line: the whole problem, never cut to a
// screen's width, and nothing said of a screen that the command line does not show.
#include <string>
#include <string_view>

#include "report/report_outcome.h"

namespace kr {

// "the report of RIN 12 did not reach the printer /dev/lp0: ...", "... could not be completed:
// ...", "... was not made: ..."; empty for a report made whole. what names the report ("the
// report of RIN 12", "the report's walk").
std::string CommandLineWords(std::string_view what, const ReportOutcome& outcome);

}  // namespace kr
