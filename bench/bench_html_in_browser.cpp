// The HTML page of the founder's report of the generated 32,767-person population (some 26,000
// people listed) in headless Chromium: the time to load and draw it, and each keystroke in its
// search box until the filtered page is drawn, typing a name and clearing the box again.
// The browser side is html_in_browser.py beside this file; it prints medians of several runs
// (a fresh browser each). Asserts nothing.
//   bench_html_in_browser [path/to/kinrel] [query]   (KINREL_BENCH_RUNS=N runs, at least 5)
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

int Measure(const std::string& program, const fs::path& work, const std::string& query) {
  const fs::path page = work / "founder.html";
  const bench::ChildRun run = bench::RunProgram(
      {program, "--report", std::to_string(kr::kFirstFounder), "--output", page.string(),
       (work / "32767").string()},
      "/dev/null", "/dev/null");
  if (!run.ok) {
    std::fprintf(stderr, "bench_html_in_browser: the HTML page failed\n");
    return 1;
  }
  std::printf("founder report of 32767 individuals as HTML, made in %.0f ms\n", run.ms);
  std::fflush(stdout);
  const fs::path script = fs::path(__FILE__).parent_path() / "html_in_browser.py";
  const std::string runs = std::to_string(bench::RunsWanted(5, 5));
  const bench::ChildRun browser = bench::TimeChild([&] {
    execl("/usr/bin/python3", "python3", script.c_str(), page.c_str(), query.c_str(),
          runs.c_str(), static_cast<char*>(nullptr));
    return 127;
  });
  return browser.ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == "--measure") {
    const int status = Measure(args[1], args[2], args[3]);
    fs::remove_all(args[2]);
    return status;
  }
  const std::string program =
      !args.empty() ? args[0]
                    : (fs::canonical("/proc/self/exe").parent_path() / ".." / "kinrel").string();
  const std::string query = args.size() > 1 ? args[1] : "ann";
  const fs::path work = bench::MakeWorkDirectory("bench_html_in_browser");
  if (work.empty()) return 1;
  const kr::GeneratedPopulation population = kr::MakePopulation(32767);
  if (!bench::WriteSettledDatabase(work / "32767", population.plan)) return 1;
  ::sync();
  return bench::RunAgainWith({"--measure", program, work.string(), query},
                             "bench_html_in_browser");
}
