#pragma once
// What the process benchmarks share: a child timed from its fork to the end of its wait, the
// median of the runs, the number of runs asked for, and a work directory of the benchmark's own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

}  // namespace kr::bench
