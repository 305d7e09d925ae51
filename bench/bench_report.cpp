// The whole relatives report of the first founder of generated 2k, 8k and 32k populations (and
// of a well-connected man of the 2k and the 32k one), through the command-line mode of the real
// program.
// Prints per report the median wall time of several runs with their minimum and maximum, the
// peak memory and the persons listed; then the floor of the same work measured in the same run
// (starting a trivial C++ program that reads the three database files and writes a file of the
// report's size), the ratio to it, standard output against --output, and the growth per person
// listed. The runs go in rounds of one run of everything, so that the comparisons hold on a
// machine whose speed changes from minute to minute. Asserts nothing.
//   bench_report [path/to/kinrel]   (KINREL_BENCH_RUNS=N runs each, at least 7;
//                                    KINREL_BENCH_KEEP=1 keeps the databases)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "common/generated_population.h"

namespace {

namespace fs = std::filesystem;
namespace bench = kr::bench;

struct Figures {
  double median = 0, min = 0, max = 0, cpu = 0;
  long peak_kb = 0;
};

struct Job {
  std::vector<std::string> args;
  std::string stdout_path;
};

// Every job once per round, round after round: a shared machine's slow minutes then fall on
// all the figures alike, and the ratios between them hold.
bool MeasureInRounds(const std::vector<Job>& jobs, int runs, std::vector<Figures>& figures) {
  std::vector<std::vector<double>> wall(jobs.size()), cpu(jobs.size());
  figures.assign(jobs.size(), Figures{});
  for (int i = 0; i < runs; ++i) {
    for (size_t j = 0; j < jobs.size(); ++j) {
      const bench::ChildRun run = bench::RunProgram(jobs[j].args, jobs[j].stdout_path);
      if (!run.ok) {
        std::fprintf(stderr, "bench_report: %s failed\n", jobs[j].args[0].c_str());
        return false;
      }
      wall[j].push_back(run.ms);
      cpu[j].push_back(run.cpu_ms);
      figures[j].peak_kb = std::max(figures[j].peak_kb, run.peak_kb);
    }
  }
  for (size_t j = 0; j < jobs.size(); ++j) {
    figures[j].median = bench::Median(wall[j]);
    figures[j].min = *std::min_element(wall[j].begin(), wall[j].end());
    figures[j].max = *std::max_element(wall[j].begin(), wall[j].end());
    figures[j].cpu = bench::Median(cpu[j]);
  }
  return true;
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

// The floor, run as a program of its own: read the three database files whole, write a file of
// the report's size, and end.
int Floor(const std::string& directory, const std::string& output, long bytes) {
  static char buffer[1 << 16];
  for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}) {
    int in = open((directory + "/" + name).c_str(), O_RDONLY);
    if (in < 0) return 1;
    while (read(in, buffer, sizeof buffer) > 0) {
    }
    close(in);
  }
  int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return 1;
  for (long left = bytes; left > 0;) {
    const ssize_t wrote = write(out, buffer, std::min<long>(left, sizeof buffer));
    if (wrote <= 0) return 1;
    left -= wrote;
  }
  return close(out) == 0 ? 0 : 1;
}

struct Case {
  int size;
  int32_t rin;
  const char* who;
};

std::string ReportPath(const fs::path& work, const Case& c) {
  return (work / ("report-" + std::to_string(c.size) + "-" + std::to_string(c.rin) + ".txt"))
      .string();
}

// Runs the reports from a freshly executed, small process: a child forked from the generator
// would count the generator's population in its peak memory.
int MeasureAll(const std::string& program, const fs::path& work, const std::vector<Case>& cases) {
  const int runs = bench::RunsWanted(11, 7);
  const std::string self = fs::canonical("/proc/self/exe").string();
  const std::string discard = (work / "stdout.txt").string();
  std::printf("%d runs each; wall ms as median (min-max)\n\n", runs);
  std::printf("%-11s %-7s %-14s %-8s %-22s %-8s %-8s\n", "individuals", "RIN", "who", "listed",
              "wall ms", "cpu ms", "peak MB");
  struct Row {
    Case what;
    int listed;
    Figures report;
  };
  // Each report once, so that the founder's report file gives the size of the floor's file.
  std::vector<Job> jobs;
  const Case* founder_case = nullptr;
  for (const Case& c : cases) {
    const std::string directory = (work / std::to_string(c.size)).string();
    jobs.push_back({{program, "--report", std::to_string(c.rin), "--output", ReportPath(work, c),
                     directory},
                    discard});
    if (c.rin == kr::kFirstFounder && (!founder_case || c.size > founder_case->size)) {
      founder_case = &c;
    }
  }
  std::vector<Figures> once;
  if (!MeasureInRounds(jobs, 1, once)) return 1;
  const std::string founder_directory = (work / std::to_string(founder_case->size)).string();
  const long report_bytes = static_cast<long>(fs::file_size(ReportPath(work, *founder_case)));
  // Then everything in rounds: the reports, the floor, and the founder's report to standard
  // output.
  const size_t floor_job = jobs.size();
  jobs.push_back({{self, "--floor", founder_directory, (work / "floor.txt").string(),
                   std::to_string(report_bytes)},
                  discard});
  const size_t stdout_job = jobs.size();
  jobs.push_back({{program, "--report", std::to_string(founder_case->rin), founder_directory},
                  (work / "stdout-report.txt").string()});
  std::vector<Figures> figures;
  if (!MeasureInRounds(jobs, runs, figures)) return 1;

  std::vector<Row> rows;
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const int listed = PersonsListed(ReportPath(work, c));
    rows.push_back({c, listed, figures[i]});
    const Figures& report = figures[i];
    std::printf("%-11d %-7d %-14s %-8d %6.1f (%5.1f-%5.1f)   %-8.1f %-8.1f\n", c.size, c.rin,
                c.who, listed, report.median, report.min, report.max, report.cpu,
                report.peak_kb / 1024.0);
  }
  const Row* founder = &rows[static_cast<size_t>(founder_case - cases.data())];
  const Figures& floor = figures[floor_job];
  const Figures& to_stdout = figures[stdout_job];
  std::printf("\nfloor (start a C++ program, read the 3 files, write %.2f MB): %.1f ms (%.1f-%.1f)\n",
              report_bytes / 1048576.0, floor.median, floor.min, floor.max);
  std::printf("founder report of %d: %.1f ms = %.1f x the floor\n", founder->what.size,
              founder->report.median, founder->report.median / floor.median);
  std::printf("standard output: %.1f ms (%.1f-%.1f), %.2f x --output\n", to_stdout.median,
              to_stdout.min, to_stdout.max, to_stdout.median / founder->report.median);

  // Growth: the straight line through the smallest and the largest founder report.
  const Row* smallest = nullptr;
  for (const Row& row : rows) {
    if (row.what.rin == kr::kFirstFounder && (!smallest || row.listed < smallest->listed)) {
      smallest = &row;
    }
  }
  if (smallest && founder != smallest && founder->listed > smallest->listed) {
    const double per_person = (founder->report.median - smallest->report.median) * 1000 /
                              (founder->listed - smallest->listed);
    const double fixed = smallest->report.median - per_person * smallest->listed / 1000;
    std::printf("growth: %.1f ms + %.2f us per person listed\n", fixed, per_person);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == "--floor") {
    return Floor(args[1], args[2], std::stol(args[3]));
  }
  if (args.size() >= 3 && args[0] == "--measure") {
    std::vector<Case> cases;
    for (size_t i = 3; i + 1 < args.size(); i += 2) {
      const int32_t rin = std::stoi(args[i + 1]);
      cases.push_back({std::stoi(args[i]), rin,
                       rin == kr::kFirstFounder ? "founder" : "well-connected"});
    }
    const int status = MeasureAll(args[1], args[2], cases);
    // KINREL_BENCH_KEEP keeps the databases for profiling the program on them.
    if (std::getenv("KINREL_BENCH_KEEP")) {
      std::printf("databases kept in %s\n", args[2].c_str());
    } else {
      fs::remove_all(args[2]);
    }
    return status;
  }
  const std::string program =
      !args.empty() ? args[0]
                    : (fs::canonical("/proc/self/exe").parent_path() / ".." / "kinrel").string();
  const fs::path work = bench::MakeWorkDirectory("bench_report");
  if (work.empty()) return 1;
  std::vector<std::string> measure = {"--measure", program, work.string()};
  for (int size : {2047, 8191, 32767}) {
    const kr::GeneratedPopulation population = kr::MakePopulation(size);
    if (!bench::WriteSettledDatabase(work / std::to_string(size), population.plan)) return 1;
    measure.push_back(std::to_string(size));
    measure.push_back(std::to_string(kr::kFirstFounder));
    // The largest report of a small tree and of the largest one.
    if (size == 2047 || size == 32767) {
      measure.push_back(std::to_string(size));
      measure.push_back(std::to_string(population.well_connected));
    }
  }
  // The same goes for the disk: the databases are written out before the first measurement,
  // so that no report waits behind the write-out of the files just generated.
  ::sync();
  return bench::RunAgainWith(measure, "bench_report");
}
