// The database written as GEDCOM: a small family against its golden file, and a damaged
// database that gives what can be written and lists the rest.
#include "gedcom/gedcom_export.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/golden_file.h"
#include "common/temp_directory.h"
#include "paf/database_readers.h"
#include "common/family_builder.h"
#include "gedcom_test_support.h"
#include "paf/date_fields.h"

namespace kr {
namespace {

// Every kind of field once: three given names and a title, unknown and blank sex, each event
// with qualified and partial dates and places with gaps, a remarriage, a marriage without a
// wife, a deleted record, an identifier, letters beyond ASCII and an "@" in a name.
FamilyBuilder SmallFamily() {
  FamilyBuilder family;
  const int32_t john = family.Person("John", "Smith", 'M', "ABT 12 JAN 1820", "BEF 0 1890");
  PersonPlan& j = family.person(john);
  j.given2 = "Henry";
  j.given3 = "James";
  j.title = "Jr.";
  j.id_text = "A-17";
  j.birth.places = {"Leeds", "", "Yorkshire", ""};
  j.christening = {"1820", {"St. Mary's"}};
  j.burial = {"AFT 0 MAR 1890", {"Leeds", "Yorkshire", "England", "UK"}};
  const int32_t mary = family.Person("Mary", "Jones", 'F', "1825");
  const int32_t ann = family.Person("Ann", "Smith", 'F', "3 JUN 1850");
  const int32_t sam = family.Person("Sam", "Smith", '?', "1852");
  family.Person("Removed", "Record", 'D');
  const int32_t eliza = family.Person("Eliza", "Brown", 'F');
  family.person(eliza).death.places = {"", "", "France", ""};
  const int32_t jose = family.Person("Jos\x82", "M\x81ller", ' ', "12 JAN");
  family.person(jose).given2 = "@home";
  family.Marry(john, mary, {ann, sam});
  family.Marry(john, eliza, {jose});
  family.Marry(sam, 0);
  return family;
}

TEST(GedcomExportTest, SmallFamilyAsGolden) {
  test::TempDirectory dir;
  ASSERT_TRUE(SmallFamily().Write(dir.path()));
  const GedcomExport gedcom = ExportGedcom(OpenDatabase(dir.dos()));
  test::ExpectGoldenFile("gedcom/golden/small_family.ged", gedcom.text);
  EXPECT_EQ(gedcom.individuals, 6);
  EXPECT_EQ(gedcom.families, 3);
  EXPECT_EQ(gedcom.deleted_records, 1);
  EXPECT_EQ(gedcom.left_out,
            std::vector<std::string>{"RIN 7: the birth date: no year, so written as a date phrase"});
}

TEST(GedcomExportTest, DamagedDatabaseGivesWhatItCanAndListsTheRest) {
  FamilyBuilder family;
  const int32_t father = family.Person("Adam", "Hale", 'M');
  const int32_t mother = family.Person("Beth", "Hale", 'F');
  const int32_t first = family.Person("Carl", "Hale", 'M');
  const int32_t second = family.Person("Dora", "Hale", 'F');
  const int32_t gone = family.Person("Gone", "Hale", 'D');
  const int32_t other = family.Person("Eve", "Ross", 'F');
  family.Marry(father, mother, {first, second});
  family.Marry(father, other);
  family.Marry(gone, other);
  PafRecords records = family.Records();
  records.individuals[second].NextSibling = first;          // the children loop
  records.marriages[2].HusbandNextMarriage = 1;             // Adam's marriages loop
  records.individuals[other].FirstMarriage = -1;            // a reference no file holds
  records.individuals[first].ParentsMarriage = 99;
  records.individuals[first].Title = 500;                   // past the end of NAME2.DAT
  records.marriages[1].Wife = 300;
  test::TempDirectory dir;
  ASSERT_TRUE(WritePafRecords(dir.path(), records));

  const GedcomExport gedcom = ExportGedcom(OpenDatabase(dir.dos()));
  EXPECT_EQ(gedcom.left_out,
            (std::vector<std::string>{
                "RIN 1: the chain of marriages comes back to marriage 1; it ends there",
                "RIN 3: the title refers to name 500, which NAME2.DAT does not hold; left out",
                "RIN 3: the parents' marriage 99 is not in MARR2.DAT; left out",
                "RIN 6: the chain of marriages refers to marriage -1, which MARR2.DAT does not "
                "hold; it ends there",
                "marriage 1: the wife RIN 300 is not in INDIV2.DAT; left out",
                "marriage 1: the chain of children comes back to RIN 3; it ends there",
                "marriage 3: the husband RIN 5 is a deleted record; left out",
            }));
  // Each chain is written up to where it turns back.
  EXPECT_NE(gedcom.text.find("0 @I1@ INDI\n1 NAME Adam /Hale/\n2 GIVN Adam\n2 SURN Hale\n1 SEX M\n"
                             "1 FAMS @F1@\n1 FAMS @F2@\n0 "),
            std::string::npos);
  EXPECT_NE(gedcom.text.find("0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I3@\n1 CHIL @I4@\n0 "),
            std::string::npos);
  EXPECT_NE(gedcom.text.find("0 @F3@ FAM\n1 WIFE @I6@\n0 TRLR\n"), std::string::npos);
}

// A partner whom the chain of marriages does not reach (a woman in the husband's place, a
// husband without a sex) is still a partner of the family that names them.
TEST(GedcomExportTest, EveryPartnerAFamilyNamesHasItsFams) {
  FamilyBuilder family;
  const int32_t ann = family.Person("Ann", "Hale", 'F');
  const int32_t beth = family.Person("Beth", "Ross", 'F');
  const int32_t carl = family.Person("Carl", "Hale", ' ');
  const int32_t dora = family.Person("Dora", "Hale", 'F');
  family.Marry(ann, beth);
  family.Marry(carl, dora);
  test::TempDirectory dir;
  ASSERT_TRUE(family.Write(dir.path()));
  const GedcomExport gedcom = ExportGedcom(OpenDatabase(dir.dos()));
  for (const char* partner : {"0 @I1@ INDI\n1 NAME Ann /Hale/\n2 GIVN Ann\n2 SURN Hale\n1 SEX F\n1 FAMS @F1@\n",
                              "0 @I2@ INDI\n1 NAME Beth /Ross/\n2 GIVN Beth\n2 SURN Ross\n1 SEX F\n1 FAMS @F1@\n",
                              "0 @I3@ INDI\n1 NAME Carl /Hale/\n2 GIVN Carl\n2 SURN Hale\n1 FAMS @F2@\n",
                              "0 @I4@ INDI\n1 NAME Dora /Hale/\n2 GIVN Dora\n2 SURN Hale\n1 SEX F\n1 FAMS @F2@\n"}) {
    EXPECT_NE(gedcom.text.find(partner), std::string::npos) << partner << gedcom.text;
  }
}

// What the export writes comes back as it was: a "/" in a given name is no surname, and a year
// below 100 stays that year.
TEST(GedcomExportTest, ANameWithASlashAndAnEarlyYearComeBack) {
  FamilyBuilder family;
  family.person(family.Person("a/b/c", "Smith", 'M', "20")).title = "Jr.";
  test::TempDirectory dir;
  ASSERT_TRUE(family.Write(dir.path()));
  const GedcomImport back = ReadGedcomImport(ExportGedcom(OpenDatabase(dir.dos())).text);
  ASSERT_EQ(back.refusal, "");
  EXPECT_EQ(test::FullName(back.records, 1), "a/b/c|||Smith|Jr.");
  EXPECT_EQ(back.records.individuals[1].BirthDate, EncodeDate("20"));
}

// The report shows an empty first given name as a place of its own, which a GEDCOM name cannot
// keep: the second given name would come back as the first.
TEST(GedcomExportTest, AnEmptyFirstGivenNameBeforeAnotherIsSaid) {
  FamilyBuilder family;
  family.person(family.Person("", "Hale", 'F')).given2 = "Mary";
  family.Person("", "Hale", 'M');
  test::TempDirectory dir;
  ASSERT_TRUE(family.Write(dir.path()));
  const GedcomExport gedcom = ExportGedcom(OpenDatabase(dir.dos()));
  EXPECT_NE(gedcom.text.find("1 NAME Mary /Hale/\n"), std::string::npos);
  EXPECT_EQ(gedcom.left_out, std::vector<std::string>{
                                 "RIN 1: Given1 is empty but not the given names after it, "
                                 "which move up"});
}

TEST(GedcomExportTest, TruncatedFileCountsOnlyTheRecordsItHolds) {
  FamilyBuilder family;
  family.Person("Adam", "Hale", 'M');
  family.Person("Beth", "Hale", 'F');
  family.Person("Carl", "Hale", 'M');
  test::TempDirectory dir;
  ASSERT_TRUE(family.Write(dir.path()));
  std::filesystem::resize_file(dir.path() + "/INDIV2.DAT", 3 * kIndividualRecordSize + 40);

  const GedcomExport gedcom = ExportGedcom(OpenDatabase(dir.dos()));
  EXPECT_EQ(gedcom.individuals, 2);
  EXPECT_EQ(gedcom.left_out, std::vector<std::string>{
                                 "INDIV2.DAT: the header counts 3 individuals but the file "
                                 "holds 2; only those are written"});
}

}  // namespace
}  // namespace kr
