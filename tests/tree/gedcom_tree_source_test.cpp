#include "tree/gedcom_tree_source.h"

#include <gtest/gtest.h>

#include "tree/tree_reader.h"

namespace kr {
namespace {

GedcomTreeSource FamilyOf(const std::string& text) { return GedcomTreeSource(ReadGedcomTree(text).tree); }

TEST(GedcomTreeSourceTest, EveryPartnerWalksTheirOwnFamiliesInOrder) {
  // I1 (no SEX line) marries I2, then I3, then I4 (both women); F2 names I1 as WIFE.
  const GedcomTreeSource family = FamilyOf(
      "0 HEAD\n"
      "0 @I1@ INDI\n1 FAMS @F1@\n1 FAMS @F2@\n1 FAMS @F3@\n"
      "0 @I2@ INDI\n1 SEX F\n0 @I3@ INDI\n1 SEX F\n0 @I4@ INDI\n1 SEX F\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
      "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I1@\n"
      "0 @F3@ FAM\n1 HUSB @I1@\n1 WIFE @I4@\n"
      "0 TRLR\n");
  std::vector<PartnerFamily> out;
  family.PartnerFamilies(1, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].family, 1);
  EXPECT_EQ(out[0].partner, 2);
  EXPECT_EQ(out[1].family, 2);
  EXPECT_EQ(out[1].partner, 3);
  EXPECT_EQ(out[2].partner, 4);
  // After F1 in its husband's order come F2 and F3; after F2 in its wife's (I1's) order, F3.
  family.LaterFamilies(1, kFirstPartner, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].family, 2);
  family.LaterFamilies(2, kSecondPartner, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].family, 3);
  family.LaterFamilies(2, kFirstPartner, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(family.Partners(2), (std::array<int32_t, 2>{3, 1}));
  family.PartnerFamilies(99, out);
  EXPECT_TRUE(out.empty());
}

TEST(GedcomTreeSourceTest, TheBirthFamilyComesFirstAndNamesReadAsListed) {
  const GedcomTreeSource family = FamilyOf(
      "0 HEAD\n"
      "0 @child_1@ INDI\n1 NAME Dr. Anna Maria Josefa  Luise /Ólafsdóttir/\n2 NPFX Dr.\n"
      "1 BIRT\n2 DATE (in the spring)\n1 CHR\n2 DATE BET 1801 AND 1802\n1 BURI\n2 DATE 1870\n"
      "1 FAMC @F1@\n2 PEDI adopted\n1 FAMC @F2@\n1 FAMC @F3@\n2 PEDI sealing\n"
      "0 @F1@ FAM\n0 @F2@ FAM\n0 @F3@ FAM\n"
      "0 TRLR\n");
  std::vector<ChildFamily> out;
  family.ChildFamilies(1, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].family, 2);
  EXPECT_EQ(out[0].pedigree, Pedigree::Birth);
  EXPECT_EQ(out[1].family, 1);
  EXPECT_EQ(out[1].pedigree, Pedigree::Adopted);
  EXPECT_EQ(out[2].family, 3);
  EXPECT_EQ(out[2].pedigree, Pedigree::Sealing);
  PersonFacts facts;
  family.Describe(1, facts);
  EXPECT_EQ(facts.names.given[0], "Anna");
  EXPECT_EQ(facts.names.given[1], "Maria");
  EXPECT_EQ(facts.names.given[2], "Josefa  Luise");
  EXPECT_EQ(facts.names.surname, "Ólafsdóttir");
  EXPECT_EQ(facts.names.suffix, "Dr.");
  EXPECT_EQ(facts.birth_year, 1801);
  EXPECT_EQ(facts.death_year, 1870);
  EXPECT_EQ(family.Identifier(1), "child_1");
  EXPECT_EQ(family.Texts(), TextCode::Utf8);
}

}  // namespace
}  // namespace kr
