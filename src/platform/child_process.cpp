#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

extern char** environ;

namespace kr {
namespace {

// A pipe asked for: both ends; one not asked for: none.
struct Pipe {
  std::array<int, 2> ends = {-1, -1};
  bool Open() { return ::pipe2(ends.data(), O_CLOEXEC) == 0; }
  void Close(int end) {
    if (ends[end] >= 0) ::close(ends[end]);
    ends[end] = -1;
  }
};

}  // namespace

StartedChild StartChild(const std::string& program, const std::vector<std::string>& arguments,
                        ChildGroup group, ChildOutput output, ChildOutput errors) {
  StartedChild child;
  Pipe to_child, from_child, errors_of_child;
  const bool pipe_output = output == ChildOutput::Piped;
  const bool pipe_errors = errors == ChildOutput::Piped;
  const auto close_all = [&] {
    for (Pipe* pipe : {&to_child, &from_child, &errors_of_child}) {
      pipe->Close(0);
      pipe->Close(1);
    }
  };
  if (!to_child.Open() || (pipe_output && !from_child.Open()) ||
      (pipe_errors && !errors_of_child.Open())) {
    child.error = errno;
    close_all();
    return child;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child.ends[0], STDIN_FILENO);
  if (pipe_output) posix_spawn_file_actions_adddup2(&actions, from_child.ends[1], STDOUT_FILENO);
  if (pipe_errors) {
    posix_spawn_file_actions_adddup2(&actions, errors_of_child.ends[1], STDERR_FILENO);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigfillset(&defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (group == ChildGroup::Own) {
    posix_spawnattr_setpgroup(&attributes, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attributes, flags);
  std::vector<std::string> words = arguments;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // What the program has buffered must not come out of the child a second time.
  std::fflush(nullptr);
  const int error =
      ::posix_spawnp(&child.pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  to_child.Close(0);
  from_child.Close(1);
  errors_of_child.Close(1);
  if (error != 0) {
    close_all();
    child = {};
    child.error = error;
    return child;
  }
  child.input = to_child.ends[1];
  child.output = from_child.ends[0];
  child.errors = errors_of_child.ends[0];
  return child;
}

}  // namespace kr
