#include "formats/print_queue.h"

#include <cerrno>
#include <cstring>

#include "formats/printed_pdf.h"
#include "formats/program_run.h"
#include "report/report_output.h"

namespace kr {
namespace {

// The first line lp wrote about its failure, without its own name in front.
std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (line.starts_with("lp: ")) line.erase(0, 4);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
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
    problem = "the print queue refused the report" + (said.empty() ? std::string() : ": " + said);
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
