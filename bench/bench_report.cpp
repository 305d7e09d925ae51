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

#include "paf/paf_writer.h"

namespace {

// A small fixed generator, so every machine builds the same population.
struct Random {
  uint64_t state;
  uint32_t Next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state >> 33);
  }
  int Between(int low, int high) { return low + static_cast<int>(Next() % (high - low + 1)); }
};

struct Population {
  kr::PafDatabasePlan plan;
  int32_t well_connected = 0;
};

const char* const kSurnames[] = {"Abbott", "Baker", "Carter", "Dawson", "Ellis", "Fisher",
                                 "Garner", "Hughes", "Ingram", "Jarvis", "Keller", "Lawson"};
const char* const kGiven[] = {"Ann", "Ben", "Cora", "Dan", "Eve", "Finn", "Gwen", "Hal",
                              "Iris", "Jack", "Kate", "Liam", "Mia", "Ned", "Olga", "Pat"};

// Founder couples, then generation after generation: every couple has two to six children, the
// children marry across families, some marry again (half-siblings, step-relatives), and spouses
// from outside join. Stops at size individuals.
Population MakePopulation(int size) {
  Random random{20261223};
  Population population;
  auto& people = population.plan.individuals;
  auto& marriages = population.plan.marriages;
  auto add_person = [&](char sex, int32_t family) -> int32_t {
    kr::PersonPlan person;
    person.sex = sex;
    person.surname = kSurnames[family % 12];
    person.given1 = kGiven[random.Next() % 16];
    person.birth.date = std::to_string(1600 + static_cast<int>(people.size() % 400));
    people.push_back(person);
    return static_cast<int32_t>(people.size());
  };
  std::vector<int32_t> couples;
  for (int f = 0; f < 24 && static_cast<int>(people.size()) + 2 <= size; ++f) {
    int32_t husband = add_person('M', f);
    int32_t wife = add_person('F', f + 5);
    marriages.push_back({husband, wife, {}});
    couples.push_back(static_cast<int32_t>(marriages.size()));
  }
  std::vector<int32_t> previous_generation;
  while (static_cast<int>(people.size()) < size && !couples.empty()) {
    std::vector<int32_t> men, women;
    for (int32_t m : couples) {
      int children = random.Between(2, 6);
      for (int c = 0; c < children && static_cast<int>(people.size()) < size; ++c) {
        char sex = random.Next() % 2 ? 'M' : 'F';
        int32_t child = add_person(sex, m);
        marriages[m - 1].children.push_back(child);
        (sex == 'M' ? men : women).push_back(child);
      }
    }
    if (!men.empty()) previous_generation = men;
    couples.clear();
    for (size_t i = 0; i < men.size() && static_cast<int>(people.size()) < size; ++i) {
      // Partners from another family: women are taken in a shifted order.
      int32_t wife = i < women.size() ? women[(i * 7 + 3) % women.size()] : add_person('F', 11);
      marriages.push_back({men[i], wife, {}});
      couples.push_back(static_cast<int32_t>(marriages.size()));
      if (random.Next() % 10 == 0 && static_cast<int>(people.size()) < size) {
        marriages.push_back({men[i], add_person('F', static_cast<int32_t>(i)), {}});
        couples.push_back(static_cast<int32_t>(marriages.size()));
      }
    }
  }
  // A man two generations above the youngest: he has ancestors, cousins and descendants.
  population.well_connected = previous_generation.empty() ? 1 : previous_generation[0];
  for (const auto& m : marriages) {
    for (int32_t child : m.children) {
      if (child == population.well_connected) return population;
    }
  }
  return population;
}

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
    Population population = MakePopulation(size);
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
