#include "formats/print_queue.h"

#include <cerrno>
#include <cstring>

#include "formats/printed_pdf.h"
#include "formats/program_run.h"
#include "report/report_output.h"

namespace kr {
namespace {

// The first line lp wrote about its failure, without its name and "Error - " in front.
std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (line.starts_with("lp: ")) line.erase(0, 4);
  if (line.starts_with("Error - ")) line.erase(0, 8);
  // The message that quotes it ends with a full stop of its own.
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '.')) {
    line.pop_back();
  }
  return line;
}

}  // namespace

QueueOutcome QueuePdf(const std::string& pdf, const std::string& title) {
  // "-s": the job number lp would print belongs to no screen of the program.
  const ProgramRun run = RunProgram({"lp", "-s", "-t", title}, pdf);
  if (!run.started) {
    if (run.spawn_error == ENOENT) {
      return {QueueEnd::NoLpProgram, {"the print queue's lp program is not installed", {}, {}}};
    }
    return {QueueEnd::NotStarted, {std::strerror(run.spawn_error), {}, {}}};
  }
  if (run.exit_status != 0) {
    const std::string said = FirstLine(run.err);
    const std::string problem = "lp refused the report" + (said.empty() ? "" : ": " + said);
    return {QueueEnd::Refused, {problem, {}, {}}};
  }
  return {QueueEnd::Queued, {}};
}

QueueOutcome QueuePrinterStream(std::string_view stream) {
  const TypesetReport typeset = TypesetPrinterStream(stream, LatestReportSettings(), LatestReportTexts());
  if (!typeset.problem.empty()) {
    const std::string problem = "the report could not be typeset (" + typeset.problem + ")";
    return {QueueEnd::NotTypeset, {problem, {}, {}}};
  }
  return QueuePdf(typeset.pdf, "Relatives report");
}

}  // namespace kr
