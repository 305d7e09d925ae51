#include "shell/command_line_mode.h"

#include <cstdio>

namespace kr {

int RunCommandLineReports(const CommandLineRequest&) {
  std::fputs("kinrel: the report is not built yet\n", stderr);
  return 2;
}

}  // namespace kr
