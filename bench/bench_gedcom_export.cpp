// kinrel --export of generated 16k and 32k populations, through the real program: the median
// wall time of several runs with their minimum and maximum, the peak memory, the size of the
// GEDCOM file, and the time per individual of each size, whose ratio shows whether the export
// grows in a straight line. Every person has a full date and a three-part place for birth and
// death, so that the file is of a real tree's size. Asserts nothing.
//   bench_gedcom_export [path/to/kinrel]   (KINREL_BENCH_RUNS=N runs each, at least 5)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "common/generated_population.h"

namespace {

namespace fs = std::filesystem;
namespace bench = kr::bench;

struct Figures {
  double median = 0, min = 0, max = 0;
  long peak_kb = 0;
};

bench::ChildRun RunExport(const std::string& program, const std::string& output,
                          const std::string& directory) {
  return bench::TimeChild([&] {
    if (!std::freopen("/dev/null", "w", stdout)) return 126;
    execl(program.c_str(), program.c_str(), "--export", output.c_str(), directory.c_str(),
          static_cast<char*>(nullptr));
    return 127;
  });
}

// Measured from a freshly executed, small process: a child forked from the generator would
// count the generator's population in its peak memory.
int MeasureAll(const std::string& program, const fs::path& work, const std::vector<int>& sizes) {
  const int runs = bench::RunsWanted(9, 5);
  std::printf("%d runs each; wall ms as median (min-max)\n\n", runs);
  std::printf("%-11s %-10s %-22s %-8s %s\n", "individuals", "GEDCOM MB", "wall ms", "peak MB",
              "us/individual");
  std::vector<double> per_individual;
  for (int size : sizes) {
    const std::string directory = (work / std::to_string(size)).string();
    const std::string output = (work / (std::to_string(size) + ".ged")).string();
    std::vector<double> wall;
    Figures figures;
    for (int i = 0; i < runs; ++i) {
      const bench::ChildRun run = RunExport(program, output, directory);
      if (!run.ok) {
        std::fprintf(stderr, "bench_gedcom_export: the export of %d failed\n", size);
        return 1;
      }
      wall.push_back(run.ms);
      figures.peak_kb = std::max(figures.peak_kb, run.peak_kb);
    }
    std::sort(wall.begin(), wall.end());
    figures.median = wall[wall.size() / 2];
    figures.min = wall.front();
    figures.max = wall.back();
    per_individual.push_back(figures.median * 1000 / size);
    std::printf("%-11d %-10.2f %6.1f (%5.1f-%5.1f)   %-8.1f %.2f\n", size,
                fs::file_size(output) / 1048576.0, figures.median, figures.min, figures.max,
                figures.peak_kb / 1024.0, per_individual.back());
  }
  std::printf("\ntime per individual, largest / smallest: %.2f (1.00 is a straight line)\n",
              per_individual.back() / per_individual.front());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 3 && args[0] == "--measure") {
    std::vector<int> sizes;
    for (size_t i = 3; i < args.size(); ++i) sizes.push_back(std::stoi(args[i]));
    const int status = MeasureAll(args[1], args[2], sizes);
    fs::remove_all(args[2]);
    return status;
  }
  const std::string program =
      !args.empty() ? args[0]
                    : (fs::canonical("/proc/self/exe").parent_path() / ".." / "kinrel").string();
  const fs::path work = bench::MakeWorkDirectory("bench_gedcom_export");
  if (work.empty()) return 1;
  std::vector<std::string> measure = {"--measure", program, work.string()};
  for (int size : {16384, 32767}) {
    kr::GeneratedPopulation population = kr::MakePopulation(size);
    kr::AddDatesAndPlaces(population.plan);
    if (!bench::WriteSettledDatabase(work / std::to_string(size), population.plan)) return 1;
    measure.push_back(std::to_string(size));
  }
  return bench::RunAgainWith(measure, "bench_gedcom_export");
}
