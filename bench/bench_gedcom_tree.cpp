// GEDCOM trees of 100k, 300k and 1M generated people opened as family trees, each in a child
// process of its own: the first open (the file read, its model built, the snapshot written into
// an empty cache), the reading alone (file and model, no cache), and the open from the snapshot.
// Prints the median wall time of several runs with their minimum and maximum, the CPU time,
// the peak memory (ru_maxrss) against the file's size, the speed the file is read at, and the
// time per person of each size, whose ratio shows whether the open grows in a straight line.
// Asserts nothing.
//   bench_gedcom_tree                    (KINREL_BENCH_RUNS=N runs each, at least 3)
//   bench_gedcom_tree --write N FILE     writes the generated tree of N people to FILE
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "generated_gedcom_tree.h"
#include "tree/open_tree.h"
#include "tree/snapshot_directory.h"
#include "tree/tree_reader.h"

namespace {

namespace fs = std::filesystem;
namespace bench = kr::bench;

struct Figures {
  std::vector<double> wall, cpu;
  long peak_kb = 0;
  bool ok = true;
  void Add(const bench::ChildRun& run) {
    ok = ok && run.ok;
    wall.push_back(run.ms);
    cpu.push_back(run.cpu_ms);
    peak_kb = std::max(peak_kb, run.peak_kb);
  }
  std::string Wall() const {
    std::vector<double> sorted = wall;
    std::sort(sorted.begin(), sorted.end());
    char text[64];
    std::snprintf(text, sizeof text, "%7.0f (%5.0f-%5.0f)", bench::Median(wall), sorted.front(),
                  sorted.back());
    return text;
  }
};

// The tree of the file, from the snapshot or not as wanted; status 0 when it came as asked.
int OpenTree(const fs::path& cache, const std::string& gedcom, bool want_snapshot) {
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  const kr::OpenedTree opened = kr::OpenGedcomTree(gedcom);
  if (!opened.tree || opened.from_snapshot != want_snapshot || !opened.cache_problem.empty()) {
    std::fprintf(stderr, "%s: %s%s\n", gedcom.c_str(), opened.problem.c_str(),
                 opened.cache_problem.c_str());
    return 1;
  }
  return 0;
}

int ReadOnly(const std::string& gedcom) {
  std::string bytes;
  {
    std::FILE* in = std::fopen(gedcom.c_str(), "rb");
    if (!in) return 1;
    bytes.resize(fs::file_size(gedcom));
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    if (got != bytes.size()) return 1;
  }
  const kr::TreeReading reading = kr::ReadGedcomTree(std::move(bytes));
  return reading.problem.empty() ? 0 : 1;
}

int MeasureAll(const fs::path& work, const std::vector<int>& sizes) {
  const int runs = bench::RunsWanted(5, 3);
  std::printf("%d runs each; wall ms as median (min-max); peak memory is the largest of the runs\n\n",
              runs);
  std::printf("%-8s %-7s | %-21s %-7s %-7s %-7s | %-21s %-7s | %-19s %-7s %-7s | %s\n", "people",
              "file MB", "first open ms", "cpu ms", "peak MB", "MB/s", "read alone ms", "MB/s",
              "from snapshot ms", "peak MB", "snap MB", "us/person (first open)");
  std::vector<double> per_person;
  for (int size : sizes) {
    const std::string gedcom = (work / (std::to_string(size) + ".ged")).string();
    const double megabytes = fs::file_size(gedcom) / 1e6;
    Figures first, alone, again;
    for (int i = 0; i < runs; ++i) {
      const fs::path cache = work / ("cache-" + std::to_string(size) + "-" + std::to_string(i));
      first.Add(bench::TimeChild([&] { return OpenTree(cache, gedcom, false); }));
      fs::remove_all(cache);
      alone.Add(bench::TimeChild([&] { return ReadOnly(gedcom); }));
    }
    const fs::path cache = work / ("cache-" + std::to_string(size));
    bench::TimeChild([&] { return OpenTree(cache, gedcom, false); });
    for (int i = 0; i < runs; ++i) {
      again.Add(bench::TimeChild([&] { return OpenTree(cache, gedcom, true); }));
    }
    double snapshot_mb = 0;
    for (const auto& entry : fs::recursive_directory_iterator(cache)) {
      if (entry.is_regular_file()) snapshot_mb += entry.file_size() / 1e6;
    }
    fs::remove_all(cache);
    if (!first.ok || !alone.ok || !again.ok) {
      std::fprintf(stderr, "bench_gedcom_tree: an open of %d failed\n", size);
      return 1;
    }
    per_person.push_back(bench::Median(first.wall) * 1000 / size);
    std::printf("%-8d %-7.1f | %-21s %-7.0f %-7.0f %-7.0f | %-21s %-7.0f | %-19s %-7.0f %-7.1f | %.2f\n",
                size, megabytes, first.Wall().c_str(), bench::Median(first.cpu),
                first.peak_kb / 1024.0, megabytes * 1000 / bench::Median(first.wall),
                alone.Wall().c_str(), megabytes * 1000 / bench::Median(alone.wall),
                again.Wall().c_str(), again.peak_kb / 1024.0, snapshot_mb, per_person.back());
  }
  std::printf("\ntime per person, largest / smallest: %.2f (1.00 is a straight line)\n",
              per_person.back() / per_person.front());
  return 0;
}

// The file, dated an hour back: a file in use was written long ago, and a file written just
// now gets no snapshot.
bool WriteTree(int people, const std::string& path) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) {
    std::perror(path.c_str());
    return false;
  }
  const bench::GeneratedTreeShape shape = bench::WriteGeneratedTree(people, out);
  if (std::fclose(out) != 0) {
    std::perror(path.c_str());
    return false;
  }
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
  std::fprintf(stderr, "%s: %d people, %d families, %d generations, deepest descendant @I%d@\n",
               path.c_str(), shape.people, shape.families, shape.generations,
               shape.deepest_descendant);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "--write") return WriteTree(std::stoi(args[1]), args[2]) ? 0 : 1;
  if (const std::optional<int> status = bench::MeasureSizesWhenAsked(args, MeasureAll)) {
    return *status;
  }
  const fs::path work = bench::MakeWorkDirectory("bench_gedcom_tree");
  if (work.empty()) return 1;
  std::vector<std::string> measure = {"--measure", work.string()};
  for (int size : {100000, 300000, 1000000}) {
    if (!WriteTree(size, (work / (std::to_string(size) + ".ged")).string())) return 1;
    measure.push_back(std::to_string(size));
  }
  return bench::RunAgainWith(measure, "bench_gedcom_tree");
}
