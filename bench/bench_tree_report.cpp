// The relatives report and --relation of a generated GEDCOM tree opened from its snapshot,
// through the command-line mode of the real program: the report of a person with about 1,000
// relatives, the founder's report (every connected person listed) and --relation from the
// founder to the deepest descendant. Prints the median wall time of several runs with their
// minimum and maximum, and the peak memory. Asserts nothing.
//   bench_tree_report [path/to/kinrel [people]]   (KINREL_BENCH_RUNS=N runs each, at least 5;
//                                                   1,000,000 people unless given)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "generated_gedcom_tree.h"

namespace {

namespace fs = std::filesystem;
namespace bench = kr::bench;

// Person lines of a report: the RIN right-aligned, ".  ", the name; the index is not counted.
int PersonsListed(const std::string& report) {
  std::ifstream in(report);
  int count = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find("Index of Names") != std::string::npos) break;
    const size_t dot = line.find(".  ");
    if (dot != std::string::npos && dot >= 6 &&
        line.find_first_not_of(' ') < dot &&
        line.find_first_not_of("0123456789 ") == dot) {
      ++count;
    }
  }
  return count;
}

// People who married into the tree (a FAMS, no FAMC), in file order: their reports hold their
// descendants and their descendants' spouses, some hundreds or thousands of people.
std::vector<int32_t> MarriedIn(const std::string& gedcom) {
  std::vector<int32_t> found;
  std::ifstream in(gedcom);
  int32_t rin = 0;
  bool famc = false;
  bool fams = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("0 ")) {
      if (rin != 0 && fams && !famc) found.push_back(rin);
      rin = line.starts_with("0 @I") && line.ends_with(" INDI") ? rin + 1 : 0;
      famc = fams = false;
    } else if (line.starts_with("1 FAMC")) {
      famc = true;
    } else if (line.starts_with("1 FAMS")) {
      fams = true;
    }
  }
  return found;
}

struct Figures {
  std::vector<double> wall;
  long peak_kb = 0;
  std::string Text() const {
    char text[96];
    std::snprintf(text, sizeof text, "%8.1f (%7.1f-%7.1f)  %7.0f", bench::Median(wall),
                  *std::min_element(wall.begin(), wall.end()),
                  *std::max_element(wall.begin(), wall.end()), peak_kb / 1024.0);
    return text;
  }
};

bool Measure(const std::vector<std::string>& args, const std::string& out, int runs,
             Figures& figures) {
  for (int i = 0; i < runs; ++i) {
    const bench::ChildRun run = bench::RunProgram(args, out);
    if (!run.ok) {
      std::fprintf(stderr, "bench_tree_report: %s %s failed (status %d)\n", args[0].c_str(),
                   args[1].c_str(), run.status);
      return false;
    }
    figures.wall.push_back(run.ms);
    figures.peak_kb = std::max(figures.peak_kb, run.peak_kb);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::string program =
      !args.empty() ? args[0]
                    : (fs::canonical("/proc/self/exe").parent_path() / ".." / "kinrel").string();
  const int people = args.size() > 1 ? std::stoi(args[1]) : 1000000;
  const fs::path work = bench::MakeWorkDirectory("bench_tree_report");
  if (work.empty()) return 1;
  const std::string gedcom = (work / "tree.ged").string();
  std::FILE* file = std::fopen(gedcom.c_str(), "wb");
  if (!file) return 1;
  const bench::GeneratedTreeShape shape = bench::WriteGeneratedTree(people, file);
  if (std::fclose(file) != 0) return 1;
  // A file in use was written long ago; one written just now gets no snapshot.
  fs::last_write_time(gedcom, fs::file_time_type::clock::now() - std::chrono::hours(1));
  setenv("XDG_CACHE_HOME", (work / "cache").c_str(), 1);
  const std::string report = (work / "report.txt").string();
  const std::string discard = (work / "stdout.txt").string();
  // The first open writes the snapshot that every run below opens.
  if (!bench::RunProgram({program, "--report", "1", gedcom}, discard).ok) return 1;

  // The first person married into the tree whose report lists 800 to 1,500 people.
  int32_t near_thousand = 0;
  int listed = 0;
  const std::vector<int32_t> married_in = MarriedIn(gedcom);
  for (size_t i = 0; i < married_in.size() && near_thousand == 0; i += 25) {
    const std::string rin = std::to_string(married_in[i]);
    fs::remove(report);
    if (!bench::RunProgram({program, "--report", rin, "--output", report, gedcom}, discard).ok)
      return 1;
    listed = PersonsListed(report);
    if (listed >= 800 && listed <= 1500) near_thousand = married_in[i];
  }

  const int runs = bench::RunsWanted(11, 5);
  std::printf("%d people, %d families, %d generations; %d runs each, from the snapshot\n\n",
              shape.people, shape.families, shape.generations, runs);
  std::printf("%-44s %-27s %s\n", "", "wall ms median (min-max)", "peak MB");
  Figures small, founder, relation;
  const std::string rin = std::to_string(near_thousand);
  if (near_thousand != 0 &&
      Measure({program, "--report", rin, gedcom}, discard, runs, small)) {
    std::printf("%-44s %s   (target 50 ms)\n",
                ("report of RIN " + rin + " (" + std::to_string(listed) + " listed)").c_str(),
                small.Text().c_str());
  }
  if (Measure({program, "--report", "1", gedcom}, discard, std::max(3, runs / 2), founder)) {
    std::printf("%-44s %s   (target 3 s)\n", "founder's report (RIN 1)", founder.Text().c_str());
  }
  const std::string deepest = std::to_string(shape.deepest_descendant);
  if (Measure({program, "--relation", "1", deepest, gedcom}, discard, runs, relation)) {
    std::printf("%-44s %s   (target 0.3 s)\n", ("--relation 1 " + deepest).c_str(),
                relation.Text().c_str());
  }
  fs::remove_all(work);
  return 0;
}
