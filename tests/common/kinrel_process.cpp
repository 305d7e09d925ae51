#include "common/kinrel_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>

#include "report/report_files.h"

extern char** environ;

namespace kr::test {
namespace {

using namespace std::chrono_literals;

// A program killed by SIGKILL (9) gives 137, the number a shell would show.
int StatusOf(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

}  // namespace

pid_t StartKinrel(const TempDirectory& dir, const std::vector<std::string>& args,
                  const std::string& stdout_path, const std::string& stderr_path,
                  const std::string& stdin_path, const std::string& program) {
  std::vector<std::string> argv_text = {program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into argv_text, which must therefore be complete by now: adding to it later
  // could move the strings.
  for (std::string& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out = stdout_path.empty() ? dir.path() + "/stdout" : stdout_path;
  const std::string err = stderr_path.empty() ? dir.path() + "/stderr" : stderr_path;
  // Without a stdin_path the child inherits the standard input of the test.
  if (!stdin_path.empty()) posix_spawn_file_actions_addopen(&actions, 0, stdin_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

pid_t StartLimitedKinrel(const TempDirectory& dir, const std::vector<std::string>& args,
                         int resource, unsigned long value) {
  std::vector<std::string> argv_text = {KR_BINARY_PATH};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string out = dir.path() + "/stdout";
  const std::string err = dir.path() + "/stderr";
  const pid_t pid = fork();
  EXPECT_GE(pid, 0);
  if (pid == 0) {
    const rlimit limit{value, value};
    setrlimit(static_cast<__rlimit_resource>(resource), &limit);
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

int WaitFor(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  int wait_status = 0;
  // WNOHANG returns 0 while the child still runs, which leaves room to check the deadline between
  // the sleeps.
  while (waitpid(pid, &wait_status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Collects the killed child, so that no zombie stays behind.
      waitpid(pid, &wait_status, 0);
      ADD_FAILURE() << "the program did not end within a minute";
      return -1;
    }
    std::this_thread::sleep_for(5ms);
  }
  return StatusOf(wait_status);
}

Finished RunKinrel(const TempDirectory& dir, const std::vector<std::string>& args,
                   const std::string& program) {
  Finished finished;
  finished.status = WaitFor(StartKinrel(dir, args, {}, {}, {}, program));
  finished.out = dir.Read("stdout");
  finished.err = dir.Read("stderr");
  return finished;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  // The search goes on one character after each match, so overlapping ones count: "aa" is found
  // twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::vector<std::string> ReportFilesLeft(const std::string& host_directory) {
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(host_directory)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (std::string_view report_file : kReportFileNames) {
      // The upper-case copy serves only the comparison; the caller gets the name as it is spelled
      // on disk.
      if (name == report_file) left.push_back(entry.path().filename().string());
    }
  }
  return left;
}

}  // namespace kr::test
