#pragma once
// Other programs the system runs (a printer command, Graphviz's dot, lp), started one way:
// with a pipe to their standard input and, when asked, from their standard output and error,
// with the default handling of every signal and none blocked, whatever the program itself
// ignores or blocks.
#include <sys/types.h>

#include <string>
#include <vector>

namespace kr {

struct StartedChild {
  pid_t pid = -1;   // -1 when it could not be started
  int input = -1;   // the write end of the pipe to its standard input
  int output = -1;  // the read end of the pipe from its standard output, when asked for
  int errors = -1;  // the read end of the pipe from its standard error, when asked for
  int error = 0;    // the errno of a failed start (ENOENT: no such program)
};

enum class ChildOutput { Inherited, Piped };
// Own: a process group of its own, so that an interrupted report can end the whole of what a
// command started (a shell and its programs). Terminal's: Ctrl-C reaches it as it reaches us.
enum class ChildGroup { Own, Terminals };

// program is looked up on PATH unless it holds a "/"; arguments[0] is the name it is given.
// The pipes' other ends are closed in the program; those kept here close on exec.
StartedChild StartChild(const std::string& program, const std::vector<std::string>& arguments,
                        ChildGroup group, ChildOutput output,
                        ChildOutput errors = ChildOutput::Inherited);

}  // namespace kr
