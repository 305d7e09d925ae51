// Damaged and hostile GEDCOM files: each is refused with a message naming its line, or imports
// what it can and logs the rest.
#include <gtest/gtest.h>

#include <algorithm>

#include "gedcom/gedcom_import.h"
#include "gedcom_test_support.h"

namespace kr {
namespace {

using test::Gedcom;

// One row of the table. An empty refusal means the import has to go through; otherwise the text
// must match the message word for word. The kinds in logged must be among the entries of the log,
// but further kinds do not fail the row. A refused file leaves individuals at its default of 0.
struct BadCase {
  std::string name;
  std::string bytes;
  std::string refusal;  // empty: the file imports
  std::vector<ImportLoss> logged;
  int individuals = 0;
};

TEST(GedcomBadInputTest, EachBadFileIsRefusedOrImportsWhatItCan) {
  using L = ImportLoss;
  // The length is given because the bytes hold zeros, at the first of which a plain C string would
  // end: 15 bytes are written out and the literal's closing zero makes 16. The first escape stands
  // in a literal of its own because the E of ELF is a hex digit and would be taken into it.
  const std::string binary("\x7F" "ELF\x02\x01\x01\0\0\0\n\xFF\xFE\x00\x01", 16);
  const BadCase cases[] = {
      {"empty file", "", "the file is empty", {}},
      {"blank lines only", "\n \r\n\t\n", "the file holds only blank lines", {}},
      {"binary file", binary, "line 1: not a GEDCOM file (it does not begin with \"0 HEAD\")", {}},
      {"no header", "\n0 @I1@ INDI\n0 TRLR\n",
       "line 2: not a GEDCOM file (it does not begin with \"0 HEAD\")", {}},
      {"binary after the header", "0 HEAD\n" + binary + "\n0 @I1@ INDI\n0 TRLR\n", "",
       {L::LineNotUnderstood}, 1},
      {"cut short", "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME John /Sm", "", {L::FileCutShort},
       1},
      {"no level", Gedcom("0 @I1@ INDI|NAME John /Smith/"), "", {L::LineNotUnderstood}, 1},
      {"no tag", Gedcom("0 @I1@ INDI|1 @X@"), "", {L::LineNotUnderstood}, 1},
      {"level jump", Gedcom("0 @I1@ INDI|3 NAME John|0 @I2@ INDI"), "", {L::LevelJump}, 2},
      {"unknown record", Gedcom("0 @X1@ _PLACE|1 NAME Leeds|0 @I1@ INDI"), "",
       {L::RecordNotHeld}, 1},
      {"unknown tag", Gedcom("0 @I1@ INDI|1 _MILT Navy|2 DATE 1940"), "", {L::DataNotHeld}, 1},
      {"missing record", Gedcom("0 @I1@ INDI|1 FAMC @F7@"), "", {L::MissingRecord}, 1},
      {"pointer that is no pointer", Gedcom("0 @F1@ FAM|1 HUSB John Smith"), "",
       {L::LineNotUnderstood}},
      {"stray continuation", Gedcom("0 CONT text|0 @I1@ INDI"), "", {L::Continuation}, 1},
      {"CONC in GEDCOM 7", "0 HEAD\n1 GEDC\n2 VERS 7.0\n0 @I1@ INDI\n1 NAME Jo\n2 CONC hn\n0 TRLR\n",
       "", {L::Continuation}, 1},
      {"lines after TRLR", Gedcom("0 @I1@ INDI") + "0 @I2@ INDI\n", "", {L::LineNotUnderstood},
       1},
      {"a line of a megabyte", Gedcom("0 @I1@ INDI|1 NAME " + std::string(1 << 20, 'n')), "",
       {L::LineCut, L::TextCut}, 1},
      {"a zero byte in a name", Gedcom(std::string("0 @I1@ INDI|1 NAME Jo\0hn /Smith/", 32)), "",
       {}, 1},
  };
  for (const BadCase& c : cases) {
    const GedcomImport import = ReadGedcomImport(c.bytes);
    EXPECT_EQ(import.refusal, c.refusal) << c.name;
    EXPECT_EQ(import.individuals, c.individuals) << c.name;
    const std::vector<ImportLoss> kinds = test::LossKinds(import);
    for (ImportLoss kind : c.logged) {
      EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end())
          << c.name << ": kind " << static_cast<int>(kind) << " not logged";
    }
    // Runs over the whole log, so an entry of a kind the row does not list needs a detail text
    // too.
    for (const ImportLogEntry& entry : import.log.Entries()) {
      EXPECT_FALSE(entry.detail.empty()) << c.name;
    }
  }
}

TEST(GedcomBadInputTest, TheLogNamesTheLineOfEachCase) {
  const GedcomImport import = ReadGedcomImport(Gedcom("0 @I1@ INDI|1 FAMC @F7@|1 _X y"));
  ASSERT_EQ(import.log.Entries().size(), 2u);
  EXPECT_EQ(import.log.Entries()[0].line, 7);  // the _X: records are read before links
  EXPECT_EQ(import.log.Entries()[1].line, 6);
}

}  // namespace
}  // namespace kr
