// The report of a GEDCOM tree read as written is the report of the PAF database that --import
// makes of the same file, byte for byte, on trees that PAF holds exactly: every person of
// generated populations is the starting individual once.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/plan_writer.h"
#include "common/generated_population.h"
#include "common/temp_directory.h"
#include "gedcom/gedcom_export.h"
#include "gedcom/import_directory.h"
#include "paf/paf_database.h"
#include "paf/paf_writer.h"
#include "relations/report_driver.h"
#include "report/run_settings.h"
#include "tree/gedcom_tree_source.h"
#include "tree/tree_reader.h"

namespace kr {
namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class GedcomEquivalenceTest : public ::testing::Test {
 protected:
  // The report of rin into a file of its own, as --report RIN --output FILE makes it.
  template <typename Source>
  std::string Report(int32_t rin, Source& source, RunSettings settings) {
    const std::string path = dir_.path() + "/report.txt";
    std::fclose(std::fopen(path.c_str(), "w"));
    settings.Destination = kToReportFile;
    settings.OutputFile = path;
    ElementBuffer element{};
    SupportBlock block;
    EXPECT_TRUE(Ran(ReportRelatives(rin, source, settings, element, block))) << "RIN " << rin;
    return FileText(path);
  }

  // Every report over the model of gedcom_path against the one over its import.
  void ExpectEveryReportTheSame(const std::string& gedcom_path) {
    const std::string imported = dir_.path() + "/imported";
    ASSERT_EQ(ImportGedcomIntoDirectory(gedcom_path, imported, false).result,
              DirectoryImport::Result::Imported);
    PafDatabase database = OpenDatabase(imported + "/");
    RunSettings paf_settings;
    paf_settings.DatabaseDirectory = imported + "/";
    TakeRecordCounts(database, paf_settings);

    TreeReading reading = ReadGedcomTree(FileText(gedcom_path));
    ASSERT_EQ(reading.problem, "");
    const GedcomTreeSource tree(std::move(reading.tree));
    RunSettings tree_settings;
    tree_settings.DatabaseDirectory = dir_.dos();
    tree_settings.IndividualCount = tree.PersonCount();
    tree_settings.MarriageCount = tree.FamilyCount();
    ASSERT_EQ(tree.PersonCount(), paf_settings.IndividualCount);

    int differing = 0;
    for (int32_t rin = 1; rin <= tree.PersonCount() && differing < 3; ++rin) {
      const std::string over_paf = Report(rin, database, paf_settings);
      const std::string over_tree = Report(rin, tree, tree_settings);
      if (over_tree != over_paf) {
        ++differing;
        ADD_FAILURE() << "RIN " << rin << " over the PAF import:\n"
                      << over_paf << "\nover the tree:\n"
                      << over_tree;
      }
    }
  }

  test::TempDirectory dir_;
};

TEST_F(GedcomEquivalenceTest, TheDemoGivesTheReportsOfItsImport) {
  ExpectEveryReportTheSame(std::string(KR_EXAMPLES_DIR) + "/demo.ged");
}

// Written by the export of a generated database: remarriages, cousins who marry, a second
// marriage of a widow.
TEST_F(GedcomEquivalenceTest, GeneratedTreesGiveTheReportsOfTheirImports) {
  for (int size : {40, 300}) {
    SCOPED_TRACE(size);
    const std::string written = dir_.path() + "/written" + std::to_string(size);
    std::filesystem::create_directories(written);
    ASSERT_TRUE(WritePafDatabase(written, MakePopulation(size).plan));
    const GedcomExport gedcom = ExportGedcom(OpenDatabase(written + "/"));
    const std::string gedcom_path = dir_.path() + "/tree" + std::to_string(size) + ".ged";
    std::ofstream(gedcom_path, std::ios::binary) << gedcom.text;
    std::filesystem::remove_all(dir_.path() + "/imported");
    ExpectEveryReportTheSame(gedcom_path);
  }
}

}  // namespace
}  // namespace kr
