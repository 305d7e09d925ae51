// Damaged and hostile GEDCOM files read as trees: each is refused with a reason or gives the
// tree of what it holds, every link in range.
#include <gtest/gtest.h>

#include <string>

#include "tree/gedcom_tree_source.h"
#include "tree/tree_reader.h"

namespace kr {
namespace {

std::string Gedcom(const std::string& records) { return "0 HEAD\n1 CHAR UTF-8\n" + records + "0 TRLR\n"; }

struct BadCase {
  const char* name;
  std::string bytes;
  std::string problem;  // empty: the file gives a tree
  int32_t people = 0;
  int64_t dropped = 0;
};

TEST(TreeBadInputTest, EachBadFileIsRefusedOrGivesTheTreeItHolds) {
  const std::string binary("\x7F" "ELF\x02\x01\x01\0\0\0\n\xFF\xFE\x00\x01", 16);
  const std::string not_gedcom = "not a GEDCOM file (it does not begin with \"0 HEAD\")";
  std::string utf16 = "\xFF\xFE";
  for (char c : Gedcom("0 @I1@ INDI\n1 NAME Zoë /Ørsted/\n")) utf16 += std::string{c, '\0'};
  const BadCase cases[] = {
      {"empty file", "", "the file is empty"},
      {"blank lines only", "\n \r\n\t\n", "the file holds only blank lines"},
      {"binary file", binary, not_gedcom},
      {"no header", "\n0 @I1@ INDI\n0 TRLR\n", not_gedcom},
      {"binary after the header", "0 HEAD\n" + binary + "\n0 @I1@ INDI\n0 TRLR\n", "", 1},
      {"cut short", "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME John /Sm", "", 1},
      {"level jump", Gedcom("0 @I1@ INDI\n3 NAME John\n4 FAMS @F1@\n0 @I2@ INDI\n"), "", 2},
      {"unknown record", Gedcom("0 @X1@ _PLACE\n1 NAME Leeds\n0 @I1@ INDI\n"), "", 1},
      {"missing records", Gedcom("0 @I1@ INDI\n1 FAMC @F7@\n0 @F1@ FAM\n1 HUSB @I9@\n"), "", 1, 2},
      {"pointers that are none", Gedcom("0 @I1@ INDI\n1 FAMS\n0 @F1@ FAM\n1 HUSB John Smith\n"),
       "", 1, 2},
      {"stray continuation", Gedcom("0 CONT text\n0 @I1@ INDI\n1 CONC x\n"), "", 1},
      {"lines after TRLR", Gedcom("0 @I1@ INDI\n") + "0 @I2@ INDI\n", "", 1},
      {"a line of a megabyte", Gedcom("0 @I1@ INDI\n1 NAME " + std::string(1 << 20, 'n') + "\n"),
       "", 1},
      {"a zero byte in a name", Gedcom(std::string("0 @I1@ INDI\n1 NAME Jo\0hn /Smith/\n", 32)),
       "", 1},
      {"UTF-16", utf16, "", 1},
      // Their own parent, and two people each the other's parent: held, for the walk to end
      // where the line comes back.
      {"loops of descent",
       Gedcom("0 @I1@ INDI\n1 FAMS @F1@\n1 FAMC @F1@\n1 FAMC @F2@\n0 @I2@ INDI\n1 FAMS @F2@\n"
              "1 FAMC @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I1@\n1 CHIL @I2@\n"
              "0 @F2@ FAM\n1 WIFE @I2@\n1 CHIL @I1@\n"),
       "", 2},
      {"a family naming one person in every place",
       Gedcom("0 @I1@ INDI\n1 FAMS @F1@\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I1@\n"
              "1 CHIL @I1@\n1 CHIL @I1@\n"),
       "", 1, 3},
  };
  for (const BadCase& c : cases) {
    const TreeReading reading = ReadGedcomTree(c.bytes);
    EXPECT_EQ(reading.problem, c.problem) << c.name;
    EXPECT_EQ(reading.tree.PersonCount(), c.people) << c.name;
    EXPECT_EQ(reading.links_dropped, c.dropped) << c.name;
    const GedcomTreeSource family(reading.tree);
    std::vector<PartnerFamily> partners;
    std::vector<ChildFamily> parents;
    for (int32_t p = 1; p <= family.PersonCount(); ++p) {
      family.PartnerFamilies(p, partners);
      family.ChildFamilies(p, parents);
      EXPECT_LE(partners.size() + parents.size(), 4u) << c.name;
    }
  }
  // Bytes that are not UTF-8 in a file that says it is: each becomes U+FFFD, for every writer
  // of the tree's texts needs UTF-8.
  const TreeReading not_utf8 =
      ReadGedcomTree(Gedcom("0 @I1@ INDI\n1 NAME Ren\xE9 \xC3 /M\xC3\xBCller\xF0\x9F/\n"));
  EXPECT_EQ(not_utf8.tree.Text(not_utf8.tree.Person(0).given), "Ren\uFFFD \uFFFD");
  EXPECT_EQ(not_utf8.tree.Text(not_utf8.tree.Person(0).surname), "Müller\uFFFD\uFFFD");

  // Kept whole, however long.
  const TreeReading long_name = ReadGedcomTree(cases[12].bytes);
  EXPECT_EQ(long_name.tree.Text(long_name.tree.Person(0).given).size(), size_t{1} << 20);
}

}  // namespace
}  // namespace kr
