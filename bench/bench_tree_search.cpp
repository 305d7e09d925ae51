// The search form's scan over a GEDCOM tree of 1,000,000 people held as written: one surname
// criterion typed without its accents ("zielinska") that only the last person meets, and a
// birth year with a birth place that nobody has together; so every person is compared once per
// scan. Then a given name nobody has, answered with the nearest given names of the tree. Names in Latin, Polish, Greek and Cyrillic letters. Keys come from a
// script; prints the median of five scans and asserts nothing.
//   bench_tree_search [people]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/headless_presenter.h"
#include "platform/input.h"
#include "search/tree_search.h"
#include "tree/tree_reader.h"

namespace {

std::string MakeTree(int people) {
  const char* const surnames[] = {"Kowalski", "Dąbrowski", "Nowak", "Παπαδόπουλος", "Иванов",
                                  "Smith",    "Ólafsdóttir", "Müller"};
  const char* const given[] = {"Jan", "Anna", "Ηλίας", "Пётр", "Guðrún", "Maria", "Łukasz"};
  const char* const places[] = {"Kraków, Małopolska, Polska", "Leeds, Yorkshire, England",
                                "Αθήνα, Ελλάδα", "Reykjavík, Ísland"};
  std::string file = "0 HEAD\n1 CHAR UTF-8\n";
  file.reserve(static_cast<size_t>(people) * 110);
  for (int i = 1; i <= people; ++i) {
    const char* surname = i == people ? "Zielińska" : surnames[i % 8];
    file += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME " + given[i % 7] + " /" + surname +
            "/\n1 SEX " + (i % 2 ? "M" : "F") + "\n1 BIRT\n2 DATE " + std::to_string(1 + i % 28) +
            " MAR " + std::to_string(1700 + i % 300) + "\n2 PLAC " + places[i % 4] + "\n";
  }
  file += "0 TRLR\n";
  return file;
}

double ScanMs(const kr::GedcomTree& tree, auto type_keys) {
  kr::HeadlessPresenter presenter;
  const kr::PresenterScope installed(presenter);
  type_keys(presenter);
  const auto start = std::chrono::steady_clock::now();
  kr::SearchTree(tree, {7, 1, 14, 4});
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int people = argc > 1 ? std::atoi(argv[1]) : 1000000;
  kr::TreeReading reading = kr::ReadGedcomTree(MakeTree(people));
  if (!reading.problem.empty()) {
    std::fprintf(stderr, "%s\n", reading.problem.c_str());
    return 1;
  }
  const kr::GedcomTree& tree = reading.tree;
  std::vector<double> surname, year_and_place, misspelt;
  for (int run = 0; run < 5; ++run) {
    // The name is checked against the tree as the field is left, then the scan.
    surname.push_back(ScanMs(tree, [](kr::HeadlessPresenter& presenter) {
      presenter.Type("zielinska");
      presenter.Key(kr::kKeyF1);
      presenter.Type("y");
    }));
    year_and_place.push_back(ScanMs(tree, [](kr::HeadlessPresenter& presenter) {
      presenter.Key(kr::kKeyDown);
      presenter.Key(kr::kKeyDown);
      presenter.Type("1850\t");
      presenter.TypeUtf8("krakow");
      presenter.Key(kr::kKeyF1);
      // Nobody born in 1850 was born in Kraków: the whole tree is scanned, then given up.
      presenter.Key(kr::kKeyEnter);
      presenter.Key(kr::kKeyF2);
      presenter.Type("y");
    }));
    // Nobody has the name: every given name of the tree is looked at for the nearest ones.
    misspelt.push_back(ScanMs(tree, [](kr::HeadlessPresenter& presenter) {
      presenter.Type("\tannna\r\r");
      presenter.Key(kr::kKeyF2);
      presenter.Type("y");
    }));
  }
  std::printf("%-40s %10s\n", "search over people", "median ms");
  std::printf("%-40s %10.1f\n", ("surname, " + std::to_string(people) + " people").c_str(),
              Median(surname));
  std::printf("%-40s %10.1f\n", "year and place, nobody", Median(year_and_place));
  std::printf("%-40s %10.1f\n", "given name nobody has, nearest names", Median(misspelt));
  return 0;
}
