// The individual search's scan over 2k, 8k and 32k individuals: one surname criterion that only
// the last individual meets, so every record is read and compared once. Keys come from a script;
// prints the wall time per scan and asserts nothing.
//   bench_search
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "paf/database_readers.h"
#include "paf/paf_writer.h"
#include "common/headless_presenter.h"
#include "platform/input.h"
#include "search/individual_search.h"

namespace {

kr::PafDatabasePlan MakePopulation(int size) {
  const char* const surnames[] = {"Abbott", "Baker", "Carter", "Dawson", "Ellis", "Fisher"};
  const char* const places[] = {"Leeds", "York", "Hull", "Ripon", "Selby"};
  kr::PafDatabasePlan plan;
  for (int i = 0; i < size; ++i) {
    kr::PersonPlan person;
    // With size 2000 only i = 1999 gets this surname, and none of the six others resembles it, so
    // no earlier record can end the scan.
    person.surname = i + 1 == size ? "Zimmerman" : surnames[i % 6];
    person.given1 = "Given" + std::to_string(i % 97);
    person.sex = i % 2 ? 'M' : 'F';
    person.birth = {std::to_string(1 + i % 28) + " JAN " + std::to_string(1700 + i % 200),
                    {places[i % 5], "Yorkshire", "England", ""}};
    plan.individuals.push_back(person);
  }
  return plan;
}

}  // namespace

int main() {
  // The three sizes use this one directory in turn; it is removed after each, so the next starts
  // from nothing.
  const std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                          ("kinrel-bench-search-" + std::to_string(::getpid()));
  std::printf("%-12s %12s %14s\n", "individuals", "scan ms", "records/ms");
  for (int size : {2000, 8000, 32000}) {
    if (!kr::bench::WriteSettledDatabase(directory, MakePopulation(size))) return 1;
    // Opened before the clock starts, so the opening is not part of the scan's figure.
    kr::PafDatabase database = kr::OpenDatabase(directory.string() + "/");
    kr::HeadlessPresenter presenter;
    const kr::PresenterScope installed(presenter);
    // All input is queued before the search begins, because the call below runs to its end without
    // returning here for more keys.
    presenter.Type("zimmerman");
    presenter.Key(kr::kKeyF1);
    presenter.Type("y");
    kr::IndividualRecord record;
    // Starts at 0, which equals no size, so a search that leaves it unset is marked in the output.
    int32_t rin = 0;
    auto start = std::chrono::steady_clock::now();
    // The time covers the whole call, the handling of the scripted keys included.
    kr::SearchIndividual(database, rin, 7, 1, 14, 4, record);
    double elapsed_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-12d %12.1f %14.0f%s\n", size, elapsed_ms, size / elapsed_ms,
                rin == size ? "" : "  (the last individual was not found)");
    std::filesystem::remove_all(directory);
  }
  return 0;
}
