// The founder's report of the generated 32,767-person population (some 26,000 people listed)
// as the forms made to share and to print: the text report file, the printed stream, the HTML
// page and the PDF, each through the command-line mode of the real program. Prints per form
// the median wall time of several runs (min-max), the output's size, and its ratio to the text
// report; the goal for HTML and PDF is at most 1 s each. Asserts nothing.
//   bench_shared_formats [path/to/kinrel]   (KINREL_BENCH_RUNS=N runs each, at least 5)
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "common/generated_population.h"

namespace {

namespace fs = std::filesystem;
namespace bench = kr::bench;

struct Form {
  const char* name;
  std::string option;
  std::string file;
};

int Measure(const std::string& program, const fs::path& work) {
  const std::string database = (work / "32767").string();
  const std::vector<Form> forms = {{"text file", "--output", (work / "report.txt").string()},
                                   {"printer stream", "--printer", (work / "report.prn").string()},
                                   {"HTML page", "--output", (work / "report.html").string()},
                                   {"PDF", "--output", (work / "report.pdf").string()}};
  const int runs = bench::RunsWanted(7, 5);
  std::vector<std::vector<double>> wall(forms.size());
  // In rounds, so that a slow minute of a shared machine falls on every form alike.
  for (int i = 0; i < runs; ++i) {
    for (size_t f = 0; f < forms.size(); ++f) {
      fs::remove(forms[f].file);
      const bench::ChildRun run = bench::RunProgram(
          {program, "--report", std::to_string(kr::kFirstFounder), forms[f].option,
           forms[f].file, database},
          "/dev/null", "/dev/null");
      if (!run.ok) {
        std::fprintf(stderr, "bench_shared_formats: the %s failed\n", forms[f].name);
        return 1;
      }
      wall[f].push_back(run.ms);
    }
  }
  std::printf("founder report of 32767 individuals, %d runs each\n\n", runs);
  std::printf("%-15s %-24s %-10s %-8s\n", "form", "wall ms median (min-max)", "MB", "x text");
  const double text = bench::Median(wall[0]);
  for (size_t f = 0; f < forms.size(); ++f) {
    const std::vector<double>& w = wall[f];
    std::printf("%-15s %7.1f (%7.1f-%7.1f)  %-10.2f %-8.2f\n", forms[f].name, bench::Median(w),
                *std::min_element(w.begin(), w.end()), *std::max_element(w.begin(), w.end()),
                fs::file_size(forms[f].file) / 1048576.0, bench::Median(w) / text);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "--measure") {
    const int status = Measure(args[1], args[2]);
    fs::remove_all(args[2]);
    return status;
  }
  const std::string program =
      !args.empty() ? args[0]
                    : (fs::canonical("/proc/self/exe").parent_path() / ".." / "kinrel").string();
  const fs::path work = bench::MakeWorkDirectory("bench_shared_formats");
  if (work.empty()) return 1;
  const kr::GeneratedPopulation population = kr::MakePopulation(32767);
  if (!bench::WriteSettledDatabase(work / "32767", population.plan)) return 1;
  ::sync();
  return bench::RunAgainWith({"--measure", program, work.string()}, "bench_shared_formats");
}
