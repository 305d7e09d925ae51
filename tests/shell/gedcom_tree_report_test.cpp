// The report of a GEDCOM tree as written, where it goes beyond what a PAF database holds:
// names in several scripts with their surnames in Unicode capitals, two men married, an
// adopted child said so, a name too long for a line wrapped in the listing and in the index, an
// xref of its own shape, and the index sorted by the Latin letters of its texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/golden_file.h"
#include "common/temp_directory.h"
#include "formats/report_json.h"
#include "platform/clock.h"
#include "relations/report_driver.h"
#include "report/run_settings.h"
#include "tree/gedcom_tree_source.h"
#include "tree/tree_reader.h"

namespace kr {
namespace {

constexpr const char* kTree =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @ind00027_20@ INDI\n1 NAME Józef Kazimierz /Dąbrowski/\n1 SEX M\n"
    "1 BIRT\n2 DATE 12 MAR 1850\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Guðrún /Ólafsdóttir/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Anna /Dąbrowska/\n1 SEX F\n1 FAMC @F1@\n2 PEDI adopted\n"
    "0 @I4@ INDI\n1 NAME Łukasz Bartholomew Maximilian Alexander Ferdinand Konstantin "
    "/Łowicki-Wiśniewski-Brzęczyszczykiewicz/\n1 SEX M\n1 FAMC @F1@\n1 FAMS @F2@\n"
    "0 @I5@ INDI\n1 NAME Ярослав /Прокофьев/\n1 SEX M\n1 FAMS @F2@\n"
    "0 @I6@ INDI\n1 NAME Zoë /Andersen/\n1 SEX F\n1 FAMC @F2@\n"
    "0 @F1@ FAM\n1 HUSB @ind00027_20@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n"
    "0 @F2@ FAM\n1 HUSB @I4@\n1 HUSB @I5@\n1 CHIL @I6@\n"
    "0 TRLR\n";

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(GedcomTreeReportTest, NamesAsWrittenPedigreesWrappedLinesAndTheLatinIndex) {
  FixToday({2027, 1, 2});
  test::TempDirectory dir;
  const GedcomTreeSource tree(ReadGedcomTree(kTree).tree);
  RunSettings settings;
  settings.DatabaseDirectory = dir.dos();
  settings.IndividualCount = tree.PersonCount();
  settings.MarriageCount = tree.FamilyCount();
  settings.Destination = kToReportFile;
  settings.OutputFile = dir.path() + "/report.txt";
  std::string reports;
  for (int32_t rin : {1, 5}) {
    std::fclose(std::fopen(settings.OutputFile.c_str(), "w"));
    ElementBuffer element{};
    SupportBlock block;
    EXPECT_TRUE(Ran(ReportRelatives(rin, tree, settings, element, block)));
    reports += FileText(settings.OutputFile);
  }
  FixToday({0, 0, 0});
  std::string readable;
  for (char c : reports) {
    if (c != '\r') readable += c;
  }
  test::ExpectGoldenFile("shell/golden/gedcom_tree_report.txt", readable);
  // The work files were kept in memory: nothing was written beside the tree.
  EXPECT_FALSE(dir.Exists("KR.IDX"));
  EXPECT_FALSE(dir.Exists("PARENTS.DAT"));
}

// The JSON says the pedigree where the listing does, and only there (a child by birth and the
// partners carry no such key), and holds the index as the report orders it, long lines whole.
TEST(GedcomTreeReportTest, TheJsonGivesPedigreesAndTheIndexOfTheReport) {
  test::TempDirectory dir;
  const GedcomTreeSource tree(ReadGedcomTree(kTree).tree);
  RunSettings settings;
  settings.DatabaseDirectory = dir.dos();
  settings.IndividualCount = tree.PersonCount();
  settings.MarriageCount = tree.FamilyCount();
  std::string text;
  ASSERT_TRUE(Ran(ReportJson(1, tree, settings, text)));
  std::map<std::string, std::string> pedigrees;
  const nlohmann::json report = nlohmann::json::parse(text);
  for (const auto& section : report["sections"]) {
    for (const auto& person : section["persons"]) {
      pedigrees[person["id"]] = person.contains("pedigree") ? person["pedigree"] : "";
    }
  }
  const std::map<std::string, std::string> expected{
      {"I2", ""}, {"I3", "adopted"}, {"I4", ""}, {"I5", ""}, {"I6", ""}};
  EXPECT_EQ(pedigrees, expected);
  std::vector<std::string> index;
  for (const auto& entry : report["index"]) index.push_back(entry["line"]);
  const std::vector<std::string> report_index{
      "ANDERSEN, Zoë - gd",
      "DĄBROWSKA, Anna - d",
      "DĄBROWSKI, Józef Kazimierz - INDEX BASED ON THIS INDIVIDUAL<<<",
      "ŁOWICKI-WIŚNIEWSKI-BRZĘCZYSZCZYKIEWICZ, Łukasz Bartholomew Maximilian Alexander "
      "Ferdinand Konstantin - s",
      "ÓLAFSDÓTTIR, Guðrún - w",
      "ПРОКОФЬЕВ, Ярослав - sil"};
  EXPECT_EQ(index, report_index);
}

}  // namespace
}  // namespace kr
