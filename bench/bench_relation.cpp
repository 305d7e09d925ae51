// kinrel --relation between the first founder and his deepest descendant in the generated
// 32,767-person population: the median wall time of several runs of the whole command (a
// process started, the database read, the report's walk for the founder, every way counted),
// and, inside one process, of the answer alone and of its two parts. Prints how many ways there
// are and how many are listed. Asserts nothing.
//   bench_relation [path/to/kinrel]   (KINREL_BENCH_RUNS=N runs each, at least 5)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "paf/database_readers.h"
#include "common/generated_population.h"
#include "platform/presenter.h"
#include "kinship/relation_answer.h"

namespace {

namespace fs = std::filesystem;
namespace bench = kr::bench;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// The descendant of founder the most generations below him (by the fewest steps), the highest
// RIN of that generation.
std::pair<int32_t, int> DeepestDescendant(const kr::PafDatabasePlan& plan, int32_t founder) {
  // A child is entered under both parents, so descent runs through husbands and wives alike. A RIN
  // of 0 or less stands for no spouse and gets no entry.
  std::map<int32_t, std::vector<int32_t>> children;
  for (const kr::MarriagePlan& marriage : plan.marriages) {
    for (int32_t child : marriage.children) {
      if (marriage.husband > 0) children[marriage.husband].push_back(child);
      if (marriage.wife > 0) children[marriage.wife].push_back(child);
    }
  }
  // Also serves as the set of people already reached. The founder is in it from the start, so no
  // line can bring him back into a later level.
  std::map<int32_t, int> depth{{founder, 0}};
  std::vector<int32_t> level{founder};
  std::pair<int32_t, int> deepest{founder, 0};
  for (int generation = 1; !level.empty(); ++generation) {
    std::vector<int32_t> next;
    for (int32_t parent : level) {
      for (int32_t child : children[parent]) {
        // emplace succeeds only the first time. Someone reached in generation 3 by one line and in
        // generation 5 by another stays at 3 and is expanded once, which also makes the walk end.
        if (depth.emplace(child, generation).second) next.push_back(child);
      }
    }
    // The last level with anyone in it wins. A founder without children leaves the pair at himself
    // and 0.
    if (!next.empty()) deepest = {*std::max_element(next.begin(), next.end()), generation};
    level = std::move(next);
  }
  return deepest;
}

// The whole command's wall time, -1 when it gave no answer (status 2 or worse).
double RunCommand(const std::string& program, const std::string& a, const std::string& b,
                  const std::string& directory) {
  const bench::ChildRun run = bench::TimeChild([&] {
    // The command's answer goes to /dev/null so that it does not mix with the figures; its error
    // messages still show.
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execl(program.c_str(), program.c_str(), "--relation", a.c_str(), b.c_str(),
          directory.c_str(), static_cast<char*>(nullptr));
    return 127;
  });
  // Status 1 counts as an answer too, so run.ok, which accepts only 0, would be too strict here. A
  // child ended by a signal has status -1 and is refused.
  return run.status == 0 || run.status == 1 ? run.ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program =
      argc > 1 ? argv[1]
               : (fs::canonical("/proc/self/exe").parent_path() / ".." / "kinrel").string();
  const int runs = bench::RunsWanted(9, 5);
  const fs::path directory = bench::MakeWorkDirectory("bench_relation");
  if (directory.empty()) return 1;
  const kr::GeneratedPopulation population = kr::MakePopulation(32767);
  if (!bench::WriteSettledDatabase(directory, population.plan)) return 1;
  ::sync();
  const int32_t founder = kr::kFirstFounder;
  const auto [deepest, generations] = DeepestDescendant(population.plan, founder);
  const std::string dos = directory.string() + "/";

  std::vector<double> command, answer_ms, walk_ms, ways_ms;
  kr::RelationAnswer answer;
  {
    const std::unique_ptr<kr::Presenter> presenter =
        kr::StartPresenter(kr::PresenterKind::Unattended);
    const kr::PresenterScope installed(*presenter);
    kr::PafDatabase database = kr::OpenDatabase(dos);
    kr::RunSettings settings;
    settings.DatabaseDirectory = dos;
    settings.IndividualCount = kr::ReadRecordCount(database, "INDIV2.DAT");
    settings.MarriageCount = kr::ReadRecordCount(database, "MARR2.DAT");
    kr::IndividualRecord record;
    for (int i = 0; i < runs; ++i) {
      auto start = Clock::now();
      if (!kr::Ran(kr::AnswerRelation(founder, deepest, database, settings, answer))) {
        std::fprintf(stderr, "bench_relation: the answer failed\n");
        return 1;
      }
      answer_ms.push_back(Ms(start));
      start = Clock::now();
      const kr::PafFamily tree = kr::PafTreeOf(database, settings);
      kr::FamilyLinks links(tree);
      const kr::BloodWays blood = kr::FindBloodWays(links, founder, deepest);
      const kr::MarriageWays marriage = kr::FindMarriageWays(links, founder, deepest);
      ways_ms.push_back(Ms(start));
      walk_ms.push_back(answer_ms.back() - ways_ms.back());
    }
  }
  for (int i = 0; i < runs; ++i) {
    const double ms = RunCommand(program, std::to_string(founder), std::to_string(deepest),
                                 directory.string());
    if (ms < 0) {
      std::fprintf(stderr, "bench_relation: %s failed\n", program.c_str());
      return 1;
    }
    command.push_back(ms);
  }
  fs::remove_all(directory);

  std::printf("32767 individuals; RIN %d (founder) and RIN %d, %d generations below him\n",
              founder, deepest, generations);
  std::printf("place in the founder's report: %s, code %s\n",
              answer.place ? answer.place->title.c_str() : "(none)",
              answer.place ? answer.place->code.c_str() : "-");
  std::printf("ways by blood: %llu%s counted, %zu listed; by marriage: %llu counted\n",
              static_cast<unsigned long long>(answer.blood.total.value),
              answer.blood.total.saturated ? "+" : "", answer.blood.listed.size(),
              static_cast<unsigned long long>(answer.marriage.total.value));
  std::printf("%d runs each, median (min-max) ms\n", runs);
  const auto line = [](const char* what, const std::vector<double>& values) {
    std::printf("  %-38s %7.1f (%.1f-%.1f)\n", what, bench::Median(values),
                *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end()));
  };
  line("kinrel --relation, whole process", command);
  line("answer in one process", answer_ms);
  line("  the report's walk for the place", walk_ms);
  line("  every way by blood and marriage", ways_ms);
  std::printf("limit 50 ms for the whole command: %s\n", bench::Median(command) <= 50 ? "met" : "MISSED");
  return 0;
}
