// The relation answer checked on seeded families (remarriages, cousins who marry, children under
// two marriages, deleted records, damaged links) against two other accounts: the place of B in
// the report file that A's report really writes, and ways by blood counted by listing every
// line of ancestors one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/key_when_waited_for.h"
#include "common/temp_directory.h"
#include "family/paf_family.h"
#include "family/person_names.h"
#include "paf/database_readers.h"
#include "platform/clock.h"
#include "platform/presenter.h"
#include "platform/text_screen.h"
#include "common/random_family.h"
#include "kinship/relation_answer.h"
#include "relations/report_driver.h"
#include "report/report_output.h"

namespace kr {
namespace {

// Block p runs seeds p * 10 + 1 to (p + 1) * 10, so the four blocks cover seeds 1 to 40 with no
// seed run twice.
constexpr uint32_t kBlocks = 4;
constexpr uint32_t kFamiliesPerBlock = 10;
// Limits the lines listed for one person. CountBloodWays tries every line of A against every line
// of B, so the work grows with the product of the two counts.
constexpr size_t kMostLines = 4000;

// The report file read back: the section each RIN is listed in, and the lines of the index.
struct ReportFile {
  std::map<int32_t, std::string> section_of;
  std::set<std::string> index_lines;
};

// A small state machine: a title line sets the section, the numbered lines after it are filed
// under that title, and everything after the index heading goes into the index unparsed.
ReportFile ParseReport(const std::string& bytes) {
  ReportFile report;
  std::istringstream in(bytes);
  std::string line;
  std::string title;
  bool in_index = false;
  bool first = true;
  while (std::getline(in, line)) {
    // The report ends its lines with CR LF and getline removes only the LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {  // the heading
      first = false;
      continue;
    }
    if (in_index) {
      report.index_lines.insert(line);
    } else if (line.find_first_not_of(' ') == 34 && line.substr(34) == "Index of Names") {
      in_index = true;
    } else if (line.size() > 9 && line.compare(6, 3, ".  ") == 0) {
      // The RIN is right-aligned in the first six columns. For "     2.  Small HEADER" stoi skips
      // the blanks and gives 2.
      report.section_of[std::stoi(line.substr(0, 6))] = title;
    } else if (!line.empty() && line.rfind("There are ", 0) != 0) {
      // The count line is kept out of this branch because "There are 1 Children" would otherwise
      // replace the title itself.
      title = line.substr(line.find_first_not_of(' '));
    }
  }
  return report;
}

// Every line from a person up through the parents' marriages, the person first; false when
// the ancestry loops (the program ends such a line where the loop closes, which counting
// every line cannot follow) or holds too many lines to list.
struct Lines {
  const PafRecords& records;
  std::vector<std::vector<int32_t>> found;
  bool usable = true;

  // Entry 0 stands for nobody, so RINs run from 1 to size - 1. The range is tested before the
  // record is indexed, which lets damaged links be passed in as they are.
  bool IsPerson(int32_t rin) const {
    return rin >= 1 && rin < static_cast<int32_t>(records.individuals.size()) &&
           records.individuals[rin].Sex != 'D';
  }
  // A link outside the marriage table reads as 0, the same as having no parents. The RIN itself
  // must already have passed IsPerson.
  int32_t Marriage(int32_t rin) const {
    const int32_t m = records.individuals[rin].ParentsMarriage;
    return m >= 1 && m < static_cast<int32_t>(records.marriages.size()) ? m : 0;
  }
  std::vector<int32_t> Parents(int32_t rin) const {
    std::vector<int32_t> parents;
    const int32_t m = Marriage(rin);
    if (m == 0) return parents;
    const MarriageRecord& marriage = records.marriages[m];
    if (IsPerson(marriage.Husband)) parents.push_back(marriage.Husband);
    // Someone entered as both husband and wife is one parent; adding them twice would double every
    // line above them.
    if (IsPerson(marriage.Wife) && marriage.Wife != marriage.Husband) {
      parents.push_back(marriage.Wife);
    }
    return parents;
  }
  // Depth first, storing a copy at every step and not only at the top. A person whose two parents
  // have no parents gives three lines: the person alone, with the father, and with the mother. An
  // ancestor reached by two routes therefore ends two lines. The pop after each call restores the
  // caller's line.
  void From(std::vector<int32_t>& line) {
    if (!usable) return;
    found.push_back(line);
    if (found.size() > kMostLines) usable = false;
    for (int32_t parent : Parents(line.back())) {
      if (std::find(line.begin(), line.end(), parent) != line.end()) usable = false;
      if (!usable) return;
      line.push_back(parent);
      From(line);
      line.pop_back();
    }
  }
};

struct Counted {
  bool usable = true;
  uint64_t total = 0;
  // A multiset keeps equal lengths apart and in ascending order. The shared ancestor is on both
  // lines, so siblings through their father give 2 + 2 = 4.
  std::multiset<size_t> lengths;  // people on both lines of each way
};

Counted CountBloodWays(const PafRecords& records, int32_t a, int32_t b) {
  Lines from_a{records, {}};
  Lines from_b{records, {}};
  std::vector<int32_t> start_a{a};
  std::vector<int32_t> start_b{b};
  from_a.From(start_a);
  from_b.From(start_b);
  Counted counted;
  if (!from_a.usable || !from_b.usable) {
    counted.usable = false;
    return counted;
  }
  // Each line starts with the person, so A and B are in their own sets. That is how direct descent
  // is found: if B is A's grandfather, B is common and B's line has one person.
  std::set<int32_t> ancestors_a, ancestors_b, common;
  for (const auto& line : from_a.found) ancestors_a.insert(line.begin(), line.end());
  for (const auto& line : from_b.found) ancestors_b.insert(line.begin(), line.end());
  for (int32_t rin : ancestors_a) {
    if (ancestors_b.count(rin)) common.insert(rin);
  }
  const auto couple = [&](int32_t m) {
    const MarriageRecord& marriage = records.marriages[m];
    return m != 0 && from_a.IsPerson(marriage.Husband) && from_a.IsPerson(marriage.Wife) &&
           marriage.Husband != marriage.Wife && common.count(marriage.Husband) &&
           common.count(marriage.Wife);
  };
  for (const auto& line_a : from_a.found) {
    for (const auto& line_b : from_b.found) {
      const int32_t top = line_a.back();
      if (line_b.back() != top || !common.count(top)) continue;
      // A way counts only if nobody below its top is common. For first cousins, lines running on
      // to a great-grandparent pass through a shared grandparent and are dropped.
      bool nearest = true;
      for (size_t i = 0; i + 1 < line_a.size(); ++i) nearest = nearest && !common.count(line_a[i]);
      for (size_t i = 0; i + 1 < line_b.size(); ++i) nearest = nearest && !common.count(line_b[i]);
      if (!nearest) continue;
      // The entry before the last is the top's child on that line. When both children come from
      // the same marriage and both spouses are common, the two tops make one way: full siblings
      // count 1, double first cousins 2. Half-siblings come from different marriages, so their
      // shared parent counts whether husband or wife.
      if (line_a.size() > 1 && line_b.size() > 1) {
        const int32_t m = from_a.Marriage(line_a[line_a.size() - 2]);
        if (m == from_a.Marriage(line_b[line_b.size() - 2]) && couple(m) &&
            records.marriages[m].Husband != top) {
          continue;  // the couple's way, counted at the husband
        }
      }
      ++counted.total;
      counted.lengths.insert(line_a.size() + line_b.size());
    }
  }
  return counted;
}

class RelationCrossCheck : public ::testing::TestWithParam<uint32_t> {
 protected:
  void SetUp() override {
    FixToday({2031, 11, 5});
    ClearScreen();
  }
  void TearDown() override { FixToday({0, 0, 0}); }

  void Write(const PafRecords& records) {
    ASSERT_TRUE(WritePafRecords(dir_.path(), records));
    // Fresh settings for each seed, so nothing from the previous family remains; the counts are
    // taken only once the new files are open.
    settings_ = RunSettings();
    settings_.DatabaseDirectory = dir_.dos();
    database_ = OpenDatabase(dir_.dos());
    TakeRecordCounts(database_, settings_);
    settings_.OutputFile = dir_.dos() + "PRINT.DAT";
  }

  ReportFile Report(int32_t rin) {
    settings_.Destination = kToReportFile;
    dir_.Write("PRINT.DAT", "");
    EXPECT_EQ(ReportRelatives(rin, database_, settings_, element_, block_).kind, ReportEnd::Made);
    return ParseReport(dir_.Read("PRINT.DAT"));
  }

  test::TempDirectory dir_;
  test::KeyWhenWaitedFor presenter_;
  PresenterScope installed_{presenter_};
  RunSettings settings_;
  PafDatabase database_;
  IndividualRecord record_;
  ElementBuffer element_{};
  SupportBlock block_;
};

TEST_P(RelationCrossCheck, PlaceAgreesWithTheReportAndWaysWithACountOfEveryLine) {
  int pairs = 0, in_report = 0, related = 0, compared = 0;
  for (uint32_t seed = GetParam() * kFamiliesPerBlock + 1;
       seed <= (GetParam() + 1) * kFamiliesPerBlock; ++seed) {
    const test::RandomFamily family = test::MakeRandomFamily(seed);
    Write(family.records);
    const auto people = static_cast<int32_t>(family.records.individuals.size()) - 1;
    for (int32_t a : family.starting_rins) {
      if (family.records.individuals[a].Sex == 'D') continue;
      const ReportFile report = Report(a);
      // Every fourth person.
      for (int32_t b = 1 + static_cast<int32_t>(seed % 4); b <= people; b += 4) {
        if (b == a || family.records.individuals[b].Sex == 'D') continue;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", A " + std::to_string(a) + ", B " +
                     std::to_string(b));
        RelationAnswer answer;
        ASSERT_EQ(AnswerRelation(a, b, database_, settings_, answer).kind, ReportEnd::Made);
        ++pairs;
        const auto listed = report.section_of.find(b);
        ASSERT_EQ(answer.place.has_value(), listed != report.section_of.end());
        if (answer.place) {
          ++in_report;
          EXPECT_EQ(answer.place->title, listed->second);
          ReadIndividual(database_, b, record_);
          const std::string index_line =
              IndexName(PafNames(database_, record_)) + " - " + answer.place->code;
          EXPECT_TRUE(report.index_lines.count(index_line.substr(0, 79)))
              << "no index line " << index_line;
        }
        const Counted counted = CountBloodWays(family.records, a, b);
        if (!counted.usable) continue;
        ++compared;
        if (counted.total > 0) ++related;
        EXPECT_EQ(answer.blood.total.value, counted.total);
        std::vector<size_t> shortest(counted.lengths.begin(), counted.lengths.end());
        shortest.resize(std::min(shortest.size(), kWaysListed));
        std::vector<size_t> lengths;
        for (const BloodWay& way : answer.blood.listed) {
          lengths.push_back(way.line_a.size() + way.line_b.size());
        }
        EXPECT_EQ(lengths, shortest);
      }
    }
  }
  // Enough of every kind to mean something.
  EXPECT_GT(pairs, 200);
  EXPECT_GT(in_report, pairs / 4);
  EXPECT_GT(related, compared / 8);
}

// Range leaves out its end, so the parameters are 0 to 3.
INSTANTIATE_TEST_SUITE_P(Blocks, RelationCrossCheck, ::testing::Range(0u, kBlocks));

}  // namespace
}  // namespace kr
