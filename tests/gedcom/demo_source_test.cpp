// The demo database is made from its GEDCOM source, which any genealogy program can open: the
// import of examples/demo.ged gives examples/demo byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/temp_directory.h"
#include "gedcom/import_directory.h"

namespace kr {
namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(DemoSource, ImportsIntoTheDemoDatabaseByteForByte) {
  test::TempDirectory dir;
  const std::string examples = KR_EXAMPLES_DIR;
  const DirectoryImport import =
      ImportGedcomIntoDirectory(examples + "/demo.ged", dir.path() + "/demo", false);
  ASSERT_EQ(import.result, DirectoryImport::Result::Imported) << import.message;
  EXPECT_NE(import.summary.find("Everything in the file was held exactly."), std::string::npos)
      << import.summary;
  for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}) {
    const std::string expected = FileBytes(examples + "/demo/" + name);
    EXPECT_FALSE(expected.empty()) << name;
    EXPECT_TRUE(FileBytes(dir.path() + "/demo/" + name) == expected) << name << " differs";
  }
}

}  // namespace
}  // namespace kr
