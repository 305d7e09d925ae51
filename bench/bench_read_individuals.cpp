// Reading every individual of a full 32,767-person database once, with all five name texts
// (surname, three given names, title): the pattern of a scan or a long report. The count loads
// the files; each pass then reads from what the readers hold. Prints the wall times and asserts
// nothing.
//   bench_read_individuals
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "paf/database_readers.h"
#include "common/plan_writer.h"
#include "paf/paf_writer.h"

namespace {

constexpr int32_t kIndividuals = 32767;
constexpr int kPasses = 10;

// The moduli share no factors, so the names repeat at different periods and two people seldom
// carry the same set of texts. Everything derives from i, which makes each run write the same
// population.
kr::PafDatabasePlan MakePopulation() {
  const char* const titles[] = {"Sir", "Dr.", "Rev.", "Jr.", "Sr.", "Capt."};
  kr::PafDatabasePlan plan;
  for (int32_t i = 0; i < kIndividuals; ++i) {
    kr::PersonPlan person;
    // 7 shares no factor with 3001, so all 3001 surnames occur before one repeats, while
    // neighbours get numbers 7 apart: i = 428 gives 2996, and i = 429 gives 3003 % 3001, Surname2.
    person.surname = "Surname" + std::to_string(i * 7 % 3001);
    person.given1 = "First" + std::to_string(i % 499);
    person.given2 = "Second" + std::to_string(i % 211);
    person.given3 = "Third" + std::to_string(i % 97);
    person.title = titles[i % 6];
    person.sex = i % 2 ? 'M' : 'F';
    // The day stays within 1 to 28 and the year within 1600 to 1899. The last person, i = 32766,
    // gets 7 MAR 1666, Town285 and County7.
    person.birth = {
        std::to_string(1 + i % 28) + " MAR " + std::to_string(1600 + i % 300),
        {"Town" + std::to_string(i % 401), "County" + std::to_string(i % 41), "England", ""}};
    plan.individuals.push_back(std::move(person));
  }
  return plan;
}

// Sums the name lengths so that no read can be optimised away.
size_t ReadEveryone(const kr::PafDatabase& database, int32_t count) {
  size_t characters = 0;
  kr::IndividualRecord record;
  // RINs count from 1, so the loop includes count itself. One record is refilled for each of them.
  for (int32_t rin = 1; rin <= count; ++rin) {
    kr::ReadIndividual(database, rin, record);
    // The record holds numbers for its names, and ReadName turns each into text, so a person costs
    // one record read and five name reads.
    for (int32_t name :
         {record.Surname, record.Given1, record.Given2, record.Given3, record.Title}) {
      characters += kr::ReadName(database, name).size();
    }
  }
  return characters;
}

}  // namespace

int main() {
  // The process id keeps two runs at the same time out of each other's files.
  const std::filesystem::path host_directory =
      std::filesystem::temp_directory_path() / ("kinrel-bench-read-" + std::to_string(::getpid()));
  std::filesystem::create_directories(host_directory);
  if (!kr::WritePafDatabase(host_directory.string(), MakePopulation())) {
    std::fprintf(stderr, "cannot write the database in %s\n", host_directory.c_str());
    return 1;
  }
  const std::string directory = host_directory.string() + "\\";
  std::printf("%d individuals, INDIV2.DAT %ju bytes, NAME2.DAT %ju bytes\n", kIndividuals,
              static_cast<uintmax_t>(std::filesystem::file_size(host_directory / "INDIV2.DAT")),
              static_cast<uintmax_t>(std::filesystem::file_size(host_directory / "NAME2.DAT")));

  auto milliseconds_since = [](std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  };
  auto start = std::chrono::steady_clock::now();
  const kr::PafDatabase database = kr::OpenDatabase(directory);
  const int32_t count = kr::ReadRecordCount(database, "INDIV2.DAT");
  std::printf("open (every file read) and count: %8.2f ms\n", milliseconds_since(start));

  std::vector<double> pass_ms;
  // Assigned anew by each pass, not added up, so the last line prints one pass's total.
  size_t characters = 0;
  for (int pass = 0; pass < kPasses; ++pass) {
    start = std::chrono::steady_clock::now();
    characters = ReadEveryone(database, count);
    pass_ms.push_back(milliseconds_since(start));
  }
  std::sort(pass_ms.begin(), pass_ms.end());
  // With ten passes this is the sixth of the sorted times, the upper of the two middle ones and
  // not their mean.
  const double median_ms = pass_ms[kPasses / 2];
  std::printf("every individual with five names: best %6.2f ms, median %6.2f ms, worst %6.2f ms\n",
              pass_ms.front(), median_ms, pass_ms.back());
  std::printf("per individual: %.1f ns (median; %zu name characters a pass)\n",
              median_ms * 1e6 / count, characters);

  // With an error code the removal does not throw, so a failed cleanup leaves the exit status at
  // 0.
  std::error_code ignored;
  std::filesystem::remove_all(host_directory, ignored);
  return 0;
}
