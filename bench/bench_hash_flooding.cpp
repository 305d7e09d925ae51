// A hostile GEDCOM file against the tables that look xrefs up: 30,000 INDI whose xrefs share one
// value of the standard library's string hash and one FAM of 200,000 CHIL lines to the first of
// them, beside the same file with plain xrefs of the same length. Read by the import and by the
// tree; with keyed tables the two take the same time.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "common/colliding_xrefs.h"
#include "gedcom/gedcom_import.h"
#include "tree/tree_reader.h"

namespace {

constexpr size_t kPeople = 30000;
constexpr int kChildLines = 200000;

std::string FileOf(const std::vector<std::string>& xrefs) {
  std::string text = "0 HEAD\n1 CHAR ASCII\n";
  for (const std::string& xref : xrefs) text += "0 " + xref + " INDI\n1 NAME A /B/\n";
  text += "0 @F1@ FAM\n";
  for (int i = 0; i < kChildLines; ++i) text += "1 CHIL " + xrefs.front() + "\n";
  return text + "0 TRLR\n";
}

std::vector<std::string> PlainXrefs() {
  std::vector<std::string> xrefs;
  for (size_t i = 0; i < kPeople; ++i) {
    std::string xref = "@I" + std::to_string(i);
    xref.resize(16, 'x');
    xrefs.push_back(xref + "@");
  }
  return xrefs;
}

template <typename Read>
double MedianMs(int runs, Read read) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    read();
    const auto took = std::chrono::steady_clock::now() - start;
    times.push_back(std::chrono::duration<double, std::milli>(took).count());
  }
  return kr::bench::Median(times);
}

}  // namespace

int main() {
  const std::vector<std::string> colliding = kr::test::XrefsOfOneStandardHash(kPeople);
  if (colliding.empty()) {
    std::printf("this standard library's string hash is another: nothing to measure\n");
    return 0;
  }
  const int runs = kr::bench::RunsWanted(5, 1);
  std::printf("%zu INDI, one FAM of %d CHIL lines; median of %d runs, ms\n", kPeople, kChildLines,
              runs);
  std::printf("%-22s %10s %10s\n", "xrefs", "import", "tree");
  for (const auto& [name, xrefs] :
       {std::pair{"plain", PlainXrefs()}, std::pair{"of one std::hash", colliding}}) {
    const std::string file = FileOf(xrefs);
    const double import = MedianMs(runs, [&] { kr::ReadGedcomImport(file); });
    const double tree = MedianMs(runs, [&] { kr::ReadGedcomTree(file); });
    std::printf("%-22s %10.1f %10.1f\n", name, import, tree);
  }
  return 0;
}
