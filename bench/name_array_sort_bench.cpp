// Time to fill, sort and read back an index of names of n 80-byte lines, in expanded and in
// conventional memory: with the standard sort that a key of the whole element gets, with the
// quicksort that a shorter key gets (here 79 bytes, the same work), and with the comb sort the
// array store falls back to without memory of its own.
// Prints figures; the report's whole budget is 0.1 s for about 25,000 names.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/refused_allocations.h"
#include "support/name_array.h"

namespace {

using Clock = std::chrono::steady_clock;

// Lines shaped like index entries: surname, given names, a relationship code and a RIN.
std::vector<std::vector<char>> IndexLines(int count) {
  const char* surnames[] = {"SMITH",   "JONES",   "BROWN",  "TAYLOR", "WILSON", "EVANS", "THOMAS",
                            "ROBERTS", "JOHNSON", "WALKER", "WRIGHT", "HUGHES", "GREEN", "HALL"};
  const char* given[] = {"John", "Mary",   "William", "Elizabeth", "James",    "Sarah",  "Thomas",
                         "Ann",  "George", "Jane",    "Henry",     "Margaret", "Joseph", "Alice"};
  std::mt19937 random(20240601);
  std::vector<std::vector<char>> lines;
  for (int i = 0; i < count; ++i) {
    std::string text = std::string(surnames[random() % 14]) + ", " + given[random() % 14] + " " +
                       given[random() % 14];
    text.resize(40, ' ');
    text += "GGC" + std::to_string(random() % 9) + "  " + std::to_string(1 + random() % 32767);
    text.resize(80, ' ');
    lines.emplace_back(text.begin(), text.end());
  }
  return lines;
}

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

struct Figures {
  double fill_ms = 0;
  double sort_ms = 0;
  double fetch_ms = 0;
};

enum class Sorting { Standard, Quicksort, Comb };

const char* NameOf(Sorting sorting) {
  switch (sorting) {
    case Sorting::Standard: return "standard";
    case Sorting::Quicksort: return "quicksort";
    default: return "comb";
  }
}

Figures RunOnce(const std::vector<std::vector<char>>& lines, int16_t kind, Sorting sorting) {
  const int32_t count = static_cast<int32_t>(lines.size());
  std::vector<char> element(80, ' ');
  kr::SupportBlock block;
  block.ElementSize = 80;
  block.KindOrKeyPosition = kind;
  block.CountOrFirst = count + 1;
  Figures figures;
  const auto start = Clock::now();
  const int16_t handle = kr::ArrayCreate(element, block);
  if (handle < 0) {
    std::printf("ArrayCreate failed with %d\n", handle);
    return figures;
  }
  for (int32_t i = 0; i < count; ++i) kr::ArrayStore(handle, i + 1, lines[i]);
  const auto filled = Clock::now();
  block.Handle = handle;
  block.CountOrFirst = 1;
  block.LastIndex = count;
  block.KindOrKeyPosition = 0;
  block.KeyLength = sorting == Sorting::Quicksort ? 79 : 80;
  block.KeyType = 2;
  block.CaseExact = 1;
  int16_t sorted = 0;
  {
    std::optional<kr::test::RefusedAllocations> refused;
    if (sorting == Sorting::Comb) refused.emplace();
    sorted = kr::ArraySort(block);
  }
  const auto sorted_at = Clock::now();
  for (int32_t i = 1; i <= count; ++i) kr::ArrayFetch(handle, i, element);
  const auto fetched = Clock::now();
  kr::ArrayRelease(handle);
  if (sorted != 0) std::printf("ArraySort failed with %d\n", sorted);
  figures.fill_ms = Milliseconds(filled - start);
  figures.sort_ms = Milliseconds(sorted_at - filled);
  figures.fetch_ms = Milliseconds(fetched - sorted_at);
  return figures;
}

// The median of several runs, so that one slow run on a busy machine does not decide.
Figures Median(const std::vector<std::vector<char>>& lines, int16_t kind, Sorting sorting) {
  std::vector<Figures> runs;
  for (int run = 0; run < 7; ++run) runs.push_back(RunOnce(lines, kind, sorting));
  auto middle = [&](double Figures::*field) {
    std::vector<double> values;
    for (const Figures& f : runs) values.push_back(f.*field);
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  };
  return {middle(&Figures::fill_ms), middle(&Figures::sort_ms), middle(&Figures::fetch_ms)};
}

}  // namespace

int main() {
  std::printf("%8s  %-12s  %-10s  %9s  %9s  %9s\n", "names", "memory", "sort", "fill ms", "sort ms",
              "fetch ms");
  for (int count : {2000, 8000, 25000, 32000}) {
    const std::vector<std::vector<char>> lines = IndexLines(count);
    for (int16_t kind : {int16_t{-1}, int16_t{1}}) {
      for (Sorting sorting : {Sorting::Standard, Sorting::Quicksort, Sorting::Comb}) {
        const Figures figures = Median(lines, kind, sorting);
        std::printf("%8d  %-12s  %-10s  %9.2f  %9.2f  %9.2f\n", count,
                    kind < 0 ? "expanded" : "conventional", NameOf(sorting),
                    figures.fill_ms, figures.sort_ms, figures.fetch_ms);
      }
    }
  }
}
