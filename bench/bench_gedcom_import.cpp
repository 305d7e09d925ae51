// The import of GEDCOM files of generated 16k and 32k populations, read, mapped and written as a
// database directory in a child process each time: the median wall time of several runs with
// their minimum and maximum, the peak memory, the size of the file, and the time per individual
// of each size, whose ratio shows whether the import grows in a straight line. The files are the
// project's own export of the population, every person with a full date and a three-part place
// for birth and death. Asserts nothing.
//   bench_gedcom_import   (KINREL_BENCH_RUNS=N runs each, at least 5)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "gedcom/gedcom_export.h"
#include "gedcom/import_directory.h"
#include "common/generated_population.h"
#include "paf/paf_database.h"

namespace {

namespace fs = std::filesystem;
namespace bench = kr::bench;

bench::ChildRun RunImport(const std::string& gedcom, const std::string& directory) {
  return bench::TimeChild([&] {
    const kr::DirectoryImport outcome = kr::ImportGedcomIntoDirectory(gedcom, directory, false);
    return outcome.result == kr::DirectoryImport::Result::Imported ? 0 : 1;
  });
}

// Measured from a freshly executed, small process: a child forked from the generator would
// count the generator's population in its peak memory.
int MeasureAll(const fs::path& work, const std::vector<int>& sizes) {
  const int runs = bench::RunsWanted(9, 5);
  std::printf("%d runs each; wall ms as median (min-max)\n\n", runs);
  std::printf("%-11s %-10s %-22s %-8s %-8s %s\n", "individuals", "GEDCOM MB", "wall ms",
              "cpu ms", "peak MB", "us/individual");
  std::vector<double> per_individual;
  for (int size : sizes) {
    const std::string gedcom = (work / (std::to_string(size) + ".ged")).string();
    std::vector<double> wall, cpu;
    long peak_kb = 0;
    for (int i = 0; i < runs; ++i) {
      const std::string directory = (work / std::to_string(size) / std::to_string(i)).string();
      const bench::ChildRun run = RunImport(gedcom, directory);
      if (!run.ok) {
        std::fprintf(stderr, "bench_gedcom_import: the import of %d failed\n", size);
        return 1;
      }
      wall.push_back(run.ms);
      cpu.push_back(run.cpu_ms);
      peak_kb = std::max(peak_kb, run.peak_kb);
      fs::remove_all(directory);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    per_individual.push_back(wall[wall.size() / 2] * 1000 / size);
    std::printf("%-11d %-10.2f %6.1f (%5.1f-%5.1f)   %-8.1f %-8.1f %.2f\n", size,
                fs::file_size(gedcom) / 1048576.0, wall[wall.size() / 2], wall.front(),
                wall.back(), cpu[cpu.size() / 2], peak_kb / 1024.0, per_individual.back());
  }
  std::printf("\ntime per individual, largest / smallest: %.2f (1.00 is a straight line)\n",
              per_individual.back() / per_individual.front());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (const std::optional<int> status = bench::MeasureSizesWhenAsked(args, MeasureAll)) {
    return *status;
  }
  const fs::path work = bench::MakeWorkDirectory("bench_gedcom_import");
  if (work.empty()) return 1;
  std::vector<std::string> measure = {"--measure", work.string()};
  for (int size : {16384, 32767}) {
    kr::GeneratedPopulation population = kr::MakePopulation(size);
    kr::AddDatesAndPlaces(population.plan);
    const fs::path directory = work / ("paf" + std::to_string(size));
    if (!bench::WriteSettledDatabase(directory, population.plan)) return 1;
    const kr::GedcomExport gedcom = kr::ExportGedcom(kr::OpenDatabase(directory.string() + "/"));
    std::ofstream(work / (std::to_string(size) + ".ged"), std::ios::binary) << gedcom.text;
    fs::remove_all(directory);
    measure.push_back(std::to_string(size));
  }
  return bench::RunAgainWith(measure, "bench_gedcom_import");
}
