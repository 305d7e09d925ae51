#include "commands/outcome_words.h"

#include <fmt/format.h>

namespace kr {

std::string CommandLineWords(std::string_view what, const ReportOutcome& outcome) {
  const Problem& problem = outcome.problem;
  const std::string why = problem.empty() ? std::string() : ": " + problem.Whole();
  switch (outcome.kind) {
    case ReportEnd::Made:
      return {};
    case ReportEnd::PrinterFailed:
    case ReportEnd::PrinterFailedAtEnd:
    case ReportEnd::PrinterLeft:
    case ReportEnd::PrinterLeftAtEnd:
      // The problem reads "Printer NAME: why"; here the printer is the object of the sentence.
      return fmt::format("{} did not reach the printer{}{}{}", what,
                         problem.name.empty() ? "" : " " + problem.name, problem.after,
                         outcome.kind == ReportEnd::PrinterLeft ||
                                 outcome.kind == ReportEnd::PrinterLeftAtEnd
                             ? "; the later reports are not printed either"
                             : "");
    case ReportEnd::Failed:
      return fmt::format("{} could not be completed{}", what, why);
    case ReportEnd::RinOutOfRange:
    case ReportEnd::NotMade:
      return fmt::format("{} was not made{}", what, why);
  }
  return {};
}

}  // namespace kr
