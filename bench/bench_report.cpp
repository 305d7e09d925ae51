// The whole relatives report for a well-connected person, through the command-line mode of the
// real program, on deterministic populations of 2k, 8k and 32k individuals. Prints wall time,
// peak memory and the number of persons listed; asserts nothing.
//   bench_report [path/to/kinrel]        (KINREL_BENCH_KEEP=1 keeps the databases)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "paf/generated_population.h"

namespace {

struct Run {
  double seconds = 0;
  long peak_kb = 0;
  bool ok = false;
};

Run RunReport(const std::string& program, const std::string& directory, int32_t rin,
              const std::string& output) {
  std::filesystem::remove(output);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    std::string rin_text = std::to_string(rin);
    execl(program.c_str(), program.c_str(), "--report", rin_text.c_str(), "--output",
          output.c_str(), directory.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Run run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peak_kb = usage.ru_maxrss;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// Person lines stand before the index of names: six-wide RIN, ".  ", the name.
int PersonsListed(const std::string& report) {
  std::ifstream in(report);
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    if (line.find("Index of Names") != std::string::npos) break;
    if (line.size() > 9 && line.compare(6, 3, ".  ") == 0) ++count;
  }
  return count;
}

// Runs the reports from a freshly executed, small process: a child forked from the generator
// would count the generator's population in its peak memory.
int Measure(const std::string& program, const std::filesystem::path& work,
            const std::vector<std::pair<int, int32_t>>& databases) {
  std::printf("%-12s %-8s %-10s %-10s %-10s %s\n", "individuals", "RIN", "listed", "wall ms",
              "peak MB", "us/person");
  for (auto [size, rin] : databases) {
    std::filesystem::path directory = work / std::to_string(size);
    std::string output = (work / ("report-" + std::to_string(size) + ".txt")).string();
    Run best;
    for (int attempt = 0; attempt < 5; ++attempt) {
      Run run = RunReport(program, directory.string(), rin, output);
      if (!run.ok) {
        std::fprintf(stderr, "%s failed on %s\n", program.c_str(), directory.c_str());
        return 1;
      }
      if (attempt == 0 || run.seconds < best.seconds) best = run;
    }
    int listed = PersonsListed(output);
    std::printf("%-12d %-8d %-10d %-10.1f %-10.1f %.2f\n", size, rin, listed,
                best.seconds * 1000, best.peak_kb / 1024.0,
                listed ? best.seconds * 1e6 / listed : 0.0);
  }
  // KINREL_BENCH_KEEP keeps the databases for profiling the program on them.
  if (std::getenv("KINREL_BENCH_KEEP")) {
    std::printf("databases kept in %s\n", work.c_str());
  } else {
    std::filesystem::remove_all(work);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && args[0] == "--measure") {
    std::vector<std::pair<int, int32_t>> databases;
    for (size_t i = 3; i + 1 < args.size(); i += 2) {
      databases.emplace_back(std::stoi(args[i]), std::stoi(args[i + 1]));
    }
    return Measure(args[1], args[2], databases);
  }
  std::string program = !args.empty() ? args[0]
                                      : (std::filesystem::canonical("/proc/self/exe")
                                             .parent_path() / ".." / "kinrel").string();
  std::filesystem::path work = std::filesystem::temp_directory_path() / "kinrel-bench-report";
  std::vector<std::string> measure = {"--measure", program, work.string()};
  for (int size : {2047, 8191, 32767}) {
    kr::GeneratedPopulation population = kr::MakePopulation(size);
    std::filesystem::path directory = work / std::to_string(size);
    std::filesystem::create_directories(directory);
    if (!kr::WritePafDatabase(directory.string(), population.plan)) {
      std::fprintf(stderr, "cannot write %s\n", directory.c_str());
      return 1;
    }
    // A database in use was written long ago; the readers do not trust a freshly written file
    // and would load it again at every look for the first seconds.
    for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}) {
      std::filesystem::last_write_time(
          directory / name, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
    measure.push_back(std::to_string(size));
    measure.push_back(std::to_string(population.well_connected));
  }
  // The same goes for the disk: the databases are written out before the first measurement,
  // so that no report waits behind the write-out of the files just generated.
  ::sync();
  std::vector<char*> exec_args = {argv[0]};
  for (std::string& arg : measure) exec_args.push_back(arg.data());
  exec_args.push_back(nullptr);
  execv("/proc/self/exe", exec_args.data());
  std::perror("bench_report: exec");
  return 1;
}
