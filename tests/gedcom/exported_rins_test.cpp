// A file the export wrote keeps its RINs, deleted records in the gaps; any other file is
// numbered in the order of its INDI records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gedcom/gedcom_import.h"
#include "paf/records.h"

namespace kr {
namespace {

std::string File(const std::string& source, const std::vector<std::string>& xrefs) {
  std::string text = "0 HEAD\n1 SOUR " + source + "\n1 CHAR UTF-8\n";
  for (const std::string& xref : xrefs) text += "0 " + xref + " INDI\n1 NAME A /B/\n1 SEX F\n";
  return text + "0 TRLR\n";
}

// The Sex of each record: F for a person of the file, D for a gap.
std::string Sexes(const std::string& bytes) {
  const GedcomImport import = ReadGedcomImport(bytes);
  std::string sexes;
  for (size_t rin = 1; rin < import.records.individuals.size(); ++rin) {
    sexes += import.records.individuals[rin].Sex;
  }
  return sexes;
}

TEST(ExportedRins, OnlyTheExportsOwnNumberingIsKept) {
  EXPECT_EQ(Sexes(File("KINDREX", {"@I1@", "@I3@", "@I6@"})), "FDFDDF");
  EXPECT_EQ(Sexes(File("KINDREX", {"@I2@"})), "DF");
  // Another program's file, numbers out of order, or xrefs of another form: in file order.
  EXPECT_EQ(Sexes(File("OTHER", {"@I1@", "@I3@"})), "FF");
  EXPECT_EQ(Sexes(File("KINDREX", {"@I3@", "@I1@"})), "FF");
  EXPECT_EQ(Sexes(File("KINDREX", {"@I1@", "@P3@"})), "FF");
  EXPECT_EQ(Sexes(File("KINDREX", {"@I1@", "@I03@"})), "FF");
  EXPECT_EQ(Sexes(File("KINDREX", {"@I1@", "@I40000@"})), "FF");
}

// The export writes IdText as REFN; its xref is only the RIN.
TEST(ExportedRins, TheIdentifierTextComesFromRefnAlone) {
  const auto id_texts = [](const std::string& source) {
    const GedcomImport import = ReadGedcomImport(
        "0 HEAD\n1 SOUR " + source + "\n0 @I1@ INDI\n1 REFN A-17\n0 @I2@ INDI\n0 TRLR\n");
    std::vector<std::string> texts;
    for (size_t rin = 1; rin < import.records.individuals.size(); ++rin) {
      const auto& id = import.records.individuals[rin].IdText;
      std::string text(id.begin(), id.end());
      texts.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
    return texts;
  };
  EXPECT_EQ(id_texts("KINDREX"), (std::vector<std::string>{"A-17", ""}));
  EXPECT_EQ(id_texts("OTHER"), (std::vector<std::string>{"I1", "I2"}));
}

}  // namespace
}  // namespace kr
