// A database exported as GEDCOM and imported again gives the same reports, byte for byte: the
// demo, and the seeded random families that the export wrote whole and the import held exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/plan_writer.h"
#include "common/random_family.h"
#include "common/temp_directory.h"
#include "paf/database_readers.h"
#include "common/generated_population.h"
#include "paf/paf_database.h"
#include "paf/paf_writer.h"

namespace kr {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The exit status of kinrel with args; its output goes to files of dir.
int Kinrel(const test::TempDirectory& dir, const std::vector<std::string>& args) {
  std::string command = Quoted(KR_BINARY_PATH);
  for (const std::string& arg : args) command += " " + Quoted(arg);
  command += " >" + Quoted(dir.path() + "/stdout") + " 2>" + Quoted(dir.path() + "/stderr");
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class GedcomRoundTripTest : public ::testing::Test {
 protected:
  // The report of every RIN from 1 to count in one report file; deleted records and RINs past
  // the end are skipped alike.
  std::string Reports(const std::string& database, int32_t count) {
    std::vector<std::string> args;
    for (int32_t rin = 1; rin <= count; ++rin) args.insert(args.end(), {"--report", std::to_string(rin)});
    args.insert(args.end(), {"--output", dir_.path() + "/reports.txt", database});
    Kinrel(dir_, args);
    return dir_.Read("reports.txt");
  }

  // Exports database, imports the file into a new directory and compares the reports; false
  // when the export left something out or the import could not hold all of the file, so that
  // the reports need not be the same.
  bool ExpectSameReportsAfterRoundTrip(const std::string& database, const std::string& what,
                                       int32_t most_reports = 100) {
    const std::string gedcom = dir_.path() + "/round.ged";
    const std::string imported = dir_.path() + "/imported";
    fs::remove_all(imported);
    const int exported = Kinrel(dir_, {"--export", gedcom, database});
    if (exported == 1) return false;
    EXPECT_EQ(exported, 0) << what << ": " << dir_.Read("stderr");
    EXPECT_EQ(Kinrel(dir_, {"--import", gedcom, imported}), 0) << what << ": " << dir_.Read("stderr");
    // Spouses of one sex, or of none, export as they are, but a PAF database can hold their
    // marriages only one way: the import says so, and then the reports may differ.
    if (dir_.Read("stdout").find("Everything in the file was held exactly.") == std::string::npos) {
      return false;
    }
    const int32_t count = std::min(ReadRecordCount(OpenDatabase(database + "/"), "INDIV2.DAT"), most_reports);
    const std::string before = Reports(database, count);
    EXPECT_FALSE(before.empty()) << what;
    EXPECT_EQ(before, Reports(imported, count)) << what;
    return true;
  }

  test::TempDirectory dir_;
};

// On a copy: reports make their work files in the database directory, and the source tree's
// demo is read by other tests running at the same time.
TEST_F(GedcomRoundTripTest, TheDemoGivesTheSameReports) {
  const std::filesystem::path demo = std::filesystem::path(dir_.path()) / "demo";
  std::filesystem::create_directory(demo);
  for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}) {
    std::filesystem::copy_file(std::filesystem::path(KR_EXAMPLES_DIR) / "demo" / name, demo / name);
  }
  EXPECT_TRUE(ExpectSameReportsAfterRoundTrip(demo.string(), "the demo"));
}

// GEDCOM names a husband and a wife whatever their sex; a marriage whose man is in the wife's
// place is put the other way round by the import, as the readers walk it.
bool SpousesInTheirPlaces(const PafRecords& records) {
  const auto sex = [&records](int32_t rin) {
    return rin >= 1 && rin < static_cast<int32_t>(records.individuals.size())
               ? records.individuals[rin].Sex
               : 'M';
  };
  for (const MarriageRecord& marriage : records.marriages) {
    if ((marriage.Husband != 0 && sex(marriage.Husband) != 'M') ||
        (marriage.Wife != 0 && sex(marriage.Wife) == 'M')) {
      return false;
    }
  }
  return true;
}

TEST_F(GedcomRoundTripTest, SeededFamiliesGiveTheSameReports) {
  int compared = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    const test::RandomFamily family = test::MakeRandomFamily(seed);
    if (!SpousesInTheirPlaces(family.records)) continue;
    const std::string database = dir_.path() + "/family" + std::to_string(seed);
    fs::create_directories(database);
    ASSERT_TRUE(WritePafRecords(database, family.records));
    if (ExpectSameReportsAfterRoundTrip(database, "family seed " + std::to_string(seed))) ++compared;
  }
  // Most random families are damaged or hold what GEDCOM cannot say; some are whole.
  EXPECT_GE(compared, 1);
}

TEST_F(GedcomRoundTripTest, AGeneratedPopulationGivesTheSameReports) {
  const std::string database = dir_.path() + "/population";
  fs::create_directories(database);
  ASSERT_TRUE(WritePafDatabase(database, MakePopulation(600).plan));
  EXPECT_TRUE(ExpectSameReportsAfterRoundTrip(database, "generated population", 40));
}

}  // namespace
}  // namespace kr
