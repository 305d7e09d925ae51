#include "shell/program.h"

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "shell/command_line_mode.h"
#include "shell/main_flow.h"

namespace kr {

int RunProgram(int argc, char** argv) {
  CLI::App app{"kinrel - relatives report for a PAF 2.1 database"};
  CommandLineRequest request;
  std::string printer;
  app.add_option("--report", request.rins,
                 "RIN of a starting individual; may be given several times");
  app.add_option("--rin-file", request.rin_file, "text file of RINs, one report per RIN");
  app.add_option("--output", request.output_file, "report file to create or replace");
  app.add_option("--printer", printer, "printer stream: a path (appended) or |command");
  app.add_option("DIR", request.directory,
                 "database directory holding INDIV2.DAT, MARR2.DAT and NAME2.DAT");
  CLI11_PARSE(app, argc, argv);
  if (!request.rins.empty() || !request.rin_file.empty()) return RunCommandLineReports(request);
  return RunInteractive(request.directory);
}

}  // namespace kr
