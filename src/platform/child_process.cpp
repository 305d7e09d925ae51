#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

namespace kr {
namespace {

void CloseBoth(int ends[2]) {
  for (int i = 0; i < 2; ++i) {
    if (ends[i] >= 0) ::close(ends[i]);
  }
}

}  // namespace

StartedChild StartChild(const std::string& program, const std::vector<std::string>& arguments,
                        bool pipe_output) {
  StartedChild child;
  int to_child[2] = {-1, -1};
  int from_child[2] = {-1, -1};
  if (::pipe2(to_child, O_CLOEXEC) != 0 || (pipe_output && ::pipe2(from_child, O_CLOEXEC) != 0)) {
    child.error = errno;
    CloseBoth(to_child);
    return child;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  if (pipe_output) posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigfillset(&defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<char*> argv;
  std::vector<std::string> words = arguments;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // What the program has buffered must not come out of the child a second time.
  std::fflush(nullptr);
  const int error =
      ::posix_spawnp(&child.pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(to_child[0]);
  if (pipe_output) ::close(from_child[1]);
  if (error != 0) {
    child = {};
    child.error = error;
    ::close(to_child[1]);
    if (pipe_output) ::close(from_child[0]);
    return child;
  }
  child.input = to_child[1];
  child.output = pipe_output ? from_child[0] : -1;
  return child;
}

}  // namespace kr
