#pragma once
// What the process benchmarks share: a child timed from its fork to the end of its wait, the
// median of the runs, the number of runs asked for, a work directory of the benchmark's own, a
// database written as one long in use, and the run of the measurements in a process of their own.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/plan_writer.h"
#include "paf/paf_writer.h"

namespace kr::bench {

struct ChildRun {
  double ms = 0;      // wall time
  double cpu_ms = 0;  // the child's user and system time, which a busy machine disturbs less
  long peak_kb = 0;
  bool ok = false;  // the child ended with status 0
  int status = -1;  // its exit status, -1 when it did not exit
};

// body runs in the child and gives its exit status (an exec that returns gives 127).
inline ChildRun TimeChild(const std::function<int()>& body) {
  std::fflush(stdout);  // else a child that reopens it would write the parent's lines again
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  ChildRun run;
  run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
               .count();
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  run.cpu_ms = ms(usage.ru_utime) + ms(usage.ru_stime);
  run.peak_kb = usage.ru_maxrss;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.ok = run.status == 0;
  return run;
}

// Runs the program args[0] with args, its standard output into stdout_path and, when given, its
// standard error into stderr_path.
inline ChildRun RunProgram(const std::vector<std::string>& args, const std::string& stdout_path,
                           const std::string& stderr_path = {}) {
  return TimeChild([&] {
    const int out = open(stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || dup2(out, 1) < 0) return 126;
    if (!stderr_path.empty()) {
      const int err = open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err < 0 || dup2(err, 2) < 0) return 126;
    }
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    return 127;
  });
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// KINREL_BENCH_RUNS, but never fewer than fewest; usual when it is not set.
inline int RunsWanted(int usual, int fewest) {
  const char* wanted = std::getenv("KINREL_BENCH_RUNS");
  return wanted ? std::max(fewest, std::atoi(wanted)) : usual;
}

// A new directory below the temporary directory, so that two benchmarks on one machine share
// nothing; empty, after a message, when it cannot be made.
inline std::filesystem::path MakeWorkDirectory(const std::string& bench_name) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("kinrel-" + bench_name + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) {
    std::perror(bench_name.c_str());
    return {};
  }
  return pattern;
}

// The plan as a database in directory (made when missing), its files dated an hour back: a
// database in use was written long ago, and the readers do not trust a freshly written file and
// would read it again at every look for its first seconds. False, after a message, when it
// cannot be written.
inline bool WriteSettledDatabase(const std::filesystem::path& directory,
                                 const PafDatabasePlan& plan) {
  std::filesystem::create_directories(directory);
  if (!WritePafDatabase(directory.string(), plan)) {
    std::fprintf(stderr, "cannot write %s\n", directory.c_str());
    return false;
  }
  for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}) {
    std::filesystem::last_write_time(
        directory / name, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  }
  return true;
}

// Runs this program again with args: the measurements then start from a small process, whose
// children do not count the generator's population in their peak memory. Returns only when the
// exec fails, with 1 after a message.
inline int RunAgainWith(std::vector<std::string> args, const char* bench_name) {
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  std::vector<char*> argv = {const_cast<char*>(self.c_str())};
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  execv(self.c_str(), argv.data());
  std::perror((std::string(bench_name) + ": exec").c_str());
  return 1;
}

// The run again that RunAgainWith starts as "--measure DIR SIZE...": measure(DIR, sizes), then
// DIR removed, and its status; none for any other run.
template <typename Measure>
std::optional<int> MeasureSizesWhenAsked(const std::vector<std::string>& args, Measure measure) {
  if (args.size() < 2 || args[0] != "--measure") return std::nullopt;
  std::vector<int> sizes;
  for (size_t i = 2; i < args.size(); ++i) sizes.push_back(std::stoi(args[i]));
  const int status = measure(args[1], sizes);
  std::filesystem::remove_all(args[1]);
  return status;
}

}  // namespace kr::bench
