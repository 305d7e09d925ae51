#include "shell/program.h"

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace kr {

int RunProgram(int argc, char** argv) {
  CLI::App app{"kinrel - relatives report for a PAF 2.1 database"};
  std::vector<long long> rins;
  std::string rin_file;
  std::string output_file;
  std::string printer;
  std::string directory;
  app.add_option("--report", rins, "RIN of a starting individual; may be given several times");
  app.add_option("--rin-file", rin_file, "text file of RINs, one report per RIN");
  app.add_option("--output", output_file, "report file to create or replace");
  app.add_option("--printer", printer, "printer stream: a path, or |command");
  app.add_option("DIR", directory, "database directory holding INDIV2.DAT, MARR2.DAT, NAME2.DAT");
  CLI11_PARSE(app, argc, argv);
  return 0;
}

}  // namespace kr
