#include "report/report_outcome.h"

#include "platform/text_screen.h"

namespace kr {

std::string ScreenWords(const ReportOutcome& outcome) {
  switch (outcome.kind) {
    case ReportEnd::Made:
      return {};
    case ReportEnd::PrinterFailed:
      return outcome.problem.Fitted(kScreenColumns, "; report on screen only.");
    case ReportEnd::PrinterFailedAtEnd:
      return outcome.problem.Fitted(kScreenColumns, ".");
    case ReportEnd::PrinterLeft:
      return outcome.problem.Fitted(kScreenColumns, "; this and the later reports on screen only.");
    case ReportEnd::PrinterLeftAtEnd:
      return outcome.problem.Fitted(kScreenColumns, "; the later reports on screen only.");
    case ReportEnd::Failed:
      return outcome.problem.Fitted(kScreenColumns, "; the report ends.");
    case ReportEnd::RinOutOfRange:
      return outcome.problem.Fitted(kScreenColumns, ".");
    case ReportEnd::NotMade:
      return outcome.problem.Fitted(kScreenColumns, "; this report was not made.");
  }
  return {};
}

}  // namespace kr
