#include "tree/tree_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "common/golden_file.h"
#include "tree/tree_reader.h"
#include "tree_text.h"

namespace kr {
namespace {

std::string ReadSource(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(TreeExportTest, ATreeExportedAndReadAgainIsTheSameTree) {
  const std::string sources[] = {
      std::string(KR_TEST_SOURCE_DIR) + "/tree/fixtures/as_written.ged",
      std::string(KR_EXAMPLES_DIR) + "/demo.ged",
      std::string(KR_TEST_SOURCE_DIR) + "/gedcom/fixtures/family_export.ged",
      std::string(KR_TEST_SOURCE_DIR) + "/gedcom/fixtures/utf8_7.0.ged",
      std::string(KR_TEST_SOURCE_DIR) + "/gedcom/fixtures/ascii_5.5.1.ged",
  };
  // The demo is a database's export, with a RIN left free.
  ASSERT_TRUE(ReadGedcomTree(ReadSource(sources[1])).tree.Tables().rins_from_xrefs);
  for (const std::string& source : sources) {
    const TreeReading first = ReadGedcomTree(ReadSource(source));
    ASSERT_EQ(first.problem, "") << source;
    const TreeExport exported = ExportGedcomTree(first.tree);
    const TreeReading again = ReadGedcomTree(exported.text);
    ASSERT_EQ(again.problem, "") << source;
    EXPECT_EQ(again.links_dropped, 0) << source;
    EXPECT_EQ(test::TreeText(again.tree), test::TreeText(first.tree)) << source;
    EXPECT_EQ(ExportGedcomTree(again.tree).text, exported.text) << source;
    const std::span<const TreePerson> people = first.tree.Tables().people;
    EXPECT_EQ(exported.individuals,
              std::count_if(people.begin(), people.end(), [](const TreePerson& p) { return !p.absent; }));
  }
}

TEST(TreeExportTest, WritesEveryFieldAsGedcomReadersExpectIt) {
  const TreeReading tree = ReadGedcomTree(
      ReadSource(std::string(KR_TEST_SOURCE_DIR) + "/tree/fixtures/as_written.ged"));
  test::ExpectGoldenFile("tree/golden/as_written_export.ged", ExportGedcomTree(tree.tree).text);
}

}  // namespace
}  // namespace kr
