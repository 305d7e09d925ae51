#include "tree/tree_reader.h"

#include "tree/gedcom_tree_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kr {
namespace {

GedcomTree Read(const std::string& text, int64_t dropped = 0) {
  TreeReading reading = ReadGedcomTree(text);
  EXPECT_EQ(reading.problem, "");
  EXPECT_EQ(reading.links_dropped, dropped);
  return reading.tree;
}

std::vector<std::string> XrefsOf(const GedcomTree& tree, std::span<const int32_t> people) {
  std::vector<std::string> xrefs;
  for (int32_t person : people) xrefs.emplace_back(tree.Text(tree.Person(person).xref));
  return xrefs;
}

std::vector<std::string> FamilyXrefs(const GedcomTree& tree, std::span<const int32_t> families) {
  std::vector<std::string> xrefs;
  for (int32_t family : families) xrefs.emplace_back(tree.Text(tree.Family(family).xref));
  return xrefs;
}

TEST(TreeReaderTest, KeepsNamesPlacesAndEventsAsWritten) {
  const GedcomTree tree = Read(
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @ind00027_20@ INDI\n"
      "1 NAME Jean-Baptiste Marie   Théophile /Lariviere Phillips/ Jr.\n"
      "2 NPFX Dr.\n2 SPFX de\n"
      "1 NAME Other /Name/\n"
      "1 SEX m\n1 REFN ab-12\n1 TITL Sieur\n"
      "1 BIRT\n2 DATE abt 3 mar 1790\n2 PLAC Saint-Jean-sur-Richelieu,  Québec , Canada\n"
      "1 BAPM\n2 DATE 1791\n"
      "1 CHR\n2 DATE 5 MAR 1790\n"
      "1 DEAT Y\n"
      "1 BURI\n2 PLAC Mont\n3 CONC réal\n"
      "0 @I2@ INDI\n1 NAME /Dąbrowski/\n2 GIVN Zoë\n"
      "0 TRLR\n");
  ASSERT_EQ(tree.PersonCount(), 2);
  const TreePerson& jean = tree.Person(0);
  EXPECT_EQ(tree.Text(jean.xref), "@ind00027_20@");
  EXPECT_EQ(tree.Text(jean.given), "Jean-Baptiste Marie   Théophile");
  EXPECT_EQ(tree.Text(jean.surname), "Lariviere Phillips");
  EXPECT_EQ(tree.Text(jean.name_suffix), "Jr.");
  EXPECT_EQ(tree.Text(jean.name_prefix), "Dr.");
  EXPECT_EQ(tree.Text(jean.surname_prefix), "de");
  EXPECT_EQ(tree.Text(jean.title), "Sieur");
  EXPECT_EQ(tree.Text(jean.refn), "ab-12");
  EXPECT_EQ(jean.sex, 'M');
  const TreeEvent& birth = jean.events[static_cast<int>(TreeEventKind::Birth)];
  EXPECT_TRUE(birth.present);
  EXPECT_EQ(tree.Text(birth.date.text), "abt 3 mar 1790");
  EXPECT_EQ(birth.date.qualifier, DateQualifier::About);
  EXPECT_EQ(birth.date.year, 1790);
  EXPECT_EQ(birth.date.month, 3);
  EXPECT_EQ(birth.date.day, 3);
  EXPECT_EQ(tree.Text(birth.place), "Saint-Jean-sur-Richelieu,  Québec , Canada");
  EXPECT_EQ(PlaceNames(tree.Text(birth.place)),
            (std::vector<std::string_view>{"Saint-Jean-sur-Richelieu", "Québec", "Canada"}));
  // A CHR is the christening even after a BAPM.
  EXPECT_EQ(tree.Text(jean.events[static_cast<int>(TreeEventKind::Christening)].date.text),
            "5 MAR 1790");
  const TreeEvent& death = jean.events[static_cast<int>(TreeEventKind::Death)];
  EXPECT_TRUE(death.present);
  EXPECT_TRUE(death.date.text.Empty());
  EXPECT_EQ(tree.Text(jean.events[static_cast<int>(TreeEventKind::Burial)].place), "Montréal");

  const TreePerson& zoe = tree.Person(1);
  EXPECT_EQ(tree.Text(zoe.given), "Zoë");
  EXPECT_EQ(tree.Text(zoe.surname), "Dąbrowski");
  EXPECT_EQ(zoe.sex, ' ');
  EXPECT_EQ(tree.FindPerson("@I2@"), 1);
  EXPECT_EQ(tree.FindPerson("ind00027_20"), 0);
  EXPECT_EQ(tree.FindPerson("@I3@"), std::nullopt);
}

TEST(TreeReaderTest, FamiliesAsTheyAreWithEveryLinkBothWays) {
  // I1 and I2 are two women; I3 has no SEX line; I4 is a child of F1 by birth and adopted by
  // F2, which lists I4 only on I4's side; F3 names I1 without a FAMS line.
  const GedcomTree tree = Read(
      "0 HEAD\n"
      "0 @I1@ INDI\n1 SEX F\n1 FAMS @F2@\n1 FAMS @F1@\n"
      "0 @I2@ INDI\n1 SEX F\n1 FAMS @F1@\n"
      "0 @I3@ INDI\n1 FAMS @F2@\n"
      "0 @I4@ INDI\n1 FAMC @F1@\n1 FAMC @F2@\n2 PEDI adopted\n"
      "0 @I5@ INDI\n1 FAMC @F1@\n2 PEDI Guardian\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I5@\n1 CHIL @I4@\n"
      "0 @F2@ FAM\n1 HUSB @I3@\n"
      "0 @F3@ FAM\n1 WIFE @I1@\n"
      "0 TRLR\n");
  ASSERT_EQ(tree.FamilyCount(), 3);
  EXPECT_EQ(FamilyXrefs(tree, tree.PartnerFamilies(0)),
            (std::vector<std::string>{"@F2@", "@F1@", "@F3@"}));
  EXPECT_EQ(FamilyXrefs(tree, tree.PartnerFamilies(2)), (std::vector<std::string>{"@F2@"}));
  // I1's FAMS took F2's free place beside I3.
  EXPECT_EQ(tree.Family(1).husband, 2);
  EXPECT_EQ(tree.Family(1).wife, 0);
  EXPECT_EQ(tree.OtherPartner(0, 1), 0);
  EXPECT_EQ(XrefsOf(tree, tree.Children(0)), (std::vector<std::string>{"@I5@", "@I4@"}));
  EXPECT_EQ(XrefsOf(tree, tree.Children(1)), (std::vector<std::string>{"@I4@"}));
  const std::span<const ChildLink> i4 = tree.ChildFamilies(3);
  ASSERT_EQ(i4.size(), 2u);
  EXPECT_EQ(i4[0].family, 0);
  EXPECT_EQ(i4[0].pedigree, WrittenPedigree::None);
  EXPECT_EQ(i4[1].family, 1);
  EXPECT_EQ(i4[1].pedigree, WrittenPedigree::Adopted);
  const ChildLink& i5 = tree.ChildFamilies(4)[0];
  EXPECT_EQ(i5.pedigree, WrittenPedigree::Other);
  EXPECT_EQ(tree.Text(i5.pedigree_text), "Guardian");
}

TEST(TreeReaderTest, LinksToMissingRecordsAndRepeatedLinksAreNotHeld) {
  const GedcomTree tree = Read(
      "0 HEAD\n"
      "0 @I1@ INDI\n1 FAMS @F1@\n1 FAMS @F1@\n1 FAMS @F9@\n1 FAMC @F1@\n1 FAMC nonsense\n"
      "0 @I2@ INDI\n1 FAMC @F1@\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I1@\n1 CHIL @I9@\n1 CHIL @I2@\n1 CHIL @I2@\n1 CHIL @I1@\n"
      "0 TRLR\n",
      6);
  // I1 is a partner and a child of F1 at once, their own parent: held, once each way.
  EXPECT_EQ(tree.Family(0).husband, 0);
  EXPECT_EQ(tree.Family(0).wife, kNoPerson);
  EXPECT_EQ(FamilyXrefs(tree, tree.PartnerFamilies(0)), (std::vector<std::string>{"@F1@"}));
  EXPECT_EQ(XrefsOf(tree, tree.Children(0)), (std::vector<std::string>{"@I2@", "@I1@"}));
  EXPECT_EQ(tree.ChildFamilies(0).size(), 1u);
}

TEST(TreeReaderTest, TheExportOfADatabaseKeepsItsRins) {
  const std::string exported =
      "0 HEAD\n1 SOUR KINDREX\n"
      "0 @I1@ INDI\n1 REFN A-1\n1 FAMS @F1@\n"
      "0 @I3@ INDI\n1 REFN A-3\n1 FAMC @F1@\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I3@\n0 TRLR\n";
  const GedcomTree tree = Read(exported);
  ASSERT_EQ(tree.PersonCount(), 3);
  EXPECT_TRUE(tree.Tables().rins_from_xrefs);
  EXPECT_TRUE(tree.Person(1).absent);
  EXPECT_EQ(XrefsOf(tree, tree.Children(0)), (std::vector<std::string>{"@I3@"}));
  EXPECT_EQ(FamilyXrefs(tree, tree.PartnerFamilies(0)), (std::vector<std::string>{"@F1@"}));
  const GedcomTreeSource source(tree);
  EXPECT_FALSE(source.IsPresent(2));
  EXPECT_EQ(source.Identifier(3), "A-3");

  // Xrefs out of order, or of another form, or another source: the file's order.
  for (const std::string& other :
       {std::string(exported).replace(exported.find("@I3@ INDI"), 4, "@I0@"),
        std::string(exported).replace(exported.find("@I3@ INDI"), 4, "@X3@"),
        std::string(exported).replace(exported.find("KINDREX"), 7, "OTHER")}) {
    const GedcomTree in_order = Read(other, other.find("OTHER") == std::string::npos ? 1 : 0);
    EXPECT_EQ(in_order.PersonCount(), 2);
    EXPECT_FALSE(in_order.Tables().rins_from_xrefs);
  }
}

TEST(TreeReaderTest, RefusesWhatIsNoGedcomFile) {
  EXPECT_EQ(ReadGedcomTree("").problem, "the file is empty");
  const TreeReading reading = ReadGedcomTree("\n\nhello\n0 HEAD\n0 @I1@ INDI\n");
  EXPECT_EQ(reading.problem, "not a GEDCOM file (it does not begin with \"0 HEAD\")");
  EXPECT_EQ(reading.tree.PersonCount(), 0);
}

}  // namespace
}  // namespace kr
