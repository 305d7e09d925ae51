#include "paf/name_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/temp_directory.h"
#include "common/family_builder.h"
#include "paf/paf_writer.h"

namespace kr {
namespace {

class NameTreeTest : public ::testing::Test {
 protected:
  NameTreeTest() {
    for (const char* surname : {"Ward", "Warren", "Warwick", "Walker", "Watson", "Smith", "Abbot",
                                "Young", "Wa", "WARD"}) {
      family_.Person("Ann", surname, 'F');
    }
    records_ = family_.Records();
  }
  // NAME2.DAT as the writer makes it from the records.
  std::vector<uint8_t> NamesFile() {
    EXPECT_TRUE(WritePafRecords(dir_.path(), records_));
    std::ifstream file(dir_.path() + "/NAME2.DAT", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> Texts(const std::vector<int32_t>& numbers) {
    std::vector<std::string> texts;
    for (int32_t n : numbers) texts.push_back(records_.names[n].Text);
    return texts;
  }

  test::TempDirectory dir_;
  FamilyBuilder family_;
  PafRecords records_;
};

TEST_F(NameTreeTest, APrefixFindsEveryNameThatBeginsWithIt) {
  const std::vector<uint8_t> file = NamesFile();
  struct Case {
    const char* prefix;
    std::vector<std::string> names;  // in name-number order, sorted here by text for the check
  };
  const Case cases[] = {
      {"war", {"Ward", "Warren", "Warwick"}},  // "WARD" is the same text as "Ward": stored once
      {"WA", {"Wa", "Walker", "Ward", "Warren", "Warwick", "Watson"}},
      {"warwick", {"Warwick"}},
      {"warwicks", {}},
      {"", {"Abbot", "Ann", "Smith", "Wa", "Walker", "Ward", "Warren", "Warwick", "Watson", "Young"}},
      {"x", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found = Texts(NamesStartingWith(file, c.prefix));
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.names) << c.prefix;
  }
}

// Links that loop or leave the file end the walk instead of hanging or reading past the end.
TEST_F(NameTreeTest, DamagedLinksEndTheWalks) {
  for (int32_t link : {1, -3, 30000}) {
    records_.names[1].LeftLink = link;
    records_.names[1].RightLink = link;
    const std::vector<uint8_t> file = NamesFile();
    EXPECT_LE(NamesStartingWith(file, "").size(), 1u) << link;
  }
}

}  // namespace
}  // namespace kr
