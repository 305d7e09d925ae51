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

}  // namespace
}  // namespace kr
