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

bool QueuePdf(const std::string& pdf, const std::string& title, std::string& problem) {
  // "-s": the job number lp would print belongs to no screen of the program.
  const ProgramRun run = RunProgram({"lp", "-s", "-t", title}, pdf);
  if (!run.started) {
    problem = run.spawn_error == ENOENT ? "the print queue's lp program is not installed"
                                        : std::strerror(run.spawn_error);
    return false;
  }
  if (run.exit_status != 0) {
    const std::string said = FirstLine(run.err);
    problem = "lp refused the report" + (said.empty() ? std::string() : ": " + said);
    return false;
  }
  return true;
}

bool QueuePrinterStream(std::string_view stream, std::string& problem) {
  const TypesetReport typeset = TypesetPrinterStream(stream, LatestReportSettings(), LatestReportTexts());
  if (!typeset.problem.empty()) {
    problem = "the report could not be typeset (" + typeset.problem + ")";
    return false;
  }
  return QueuePdf(typeset.pdf, "Relatives report", problem);
}

}  // namespace kr
