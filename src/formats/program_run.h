#pragma once
// A helper program run to its end with text on its standard input: Graphviz's dot for the
// relation picture, the print queue's lp for a printed report. Found on PATH and started
// without a shell, so no text given to it is ever read as a command.
#include <string>
#include <string_view>
#include <vector>

namespace kr {

struct ProgramRun {
  bool started = false;
  int spawn_error = 0;   // errno of a start that failed; ENOENT when not installed
  int exit_status = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

ProgramRun RunProgram(const std::vector<std::string>& argv, std::string_view input);

}  // namespace kr
