#include "gedcom/gedcom_file_name.h"

#include <gtest/gtest.h>

namespace kr {
namespace {

TEST(GedcomFileName, EndsInGedInAnyCase) {
  EXPECT_TRUE(IsGedcomFileName("tree.ged"));
  EXPECT_TRUE(IsGedcomFileName("C:\\TREES\\TREE.GED"));
  EXPECT_FALSE(IsGedcomFileName("tree.ged.bak"));
  EXPECT_FALSE(IsGedcomFileName("ged"));
  EXPECT_FALSE(IsGedcomFileName("family\\"));
}

}  // namespace
}  // namespace kr
