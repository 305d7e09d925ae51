// kinrel --export OUT.ged IN.ged: the GEDCOM file's tree written back whole, never through a
// PAF database.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/kinrel_process.h"
#include "common/temp_directory.h"

namespace kr {
namespace {

class TreeExportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_CACHE_HOME", (dir_.path() + "/cache").c_str(), 1); }
  void TearDown() override { unsetenv("XDG_CACHE_HOME"); }
  std::string Path(const std::string& name) const { return dir_.path() + "/" + name; }

  test::TempDirectory dir_;
};

TEST_F(TreeExportCommandTest, WritesTheTreeAsTheFileHoldsIt) {
  dir_.Write("tree.ged",
             "0 HEAD\n1 CHAR UTF-8\n"
             "0 @ind00027_20@ INDI\n1 NAME Charles Leroy /Lariviere Phillips/\n1 SEX F\n"
             "1 BIRT\n2 PLAC Paris\n1 FAMS @F1@\n"
             "0 @I2@ INDI\n1 NAME Ewa /Dąbrowska/\n1 SEX F\n1 FAMS @F1@\n"
             "0 @F1@ FAM\n1 HUSB @ind00027_20@\n1 WIFE @I2@\n0 TRLR\n");
  const test::Finished finished = test::RunKinrel(dir_, {"--export", Path("out.ged"), Path("tree.ged")});
  EXPECT_EQ(finished.status, 0) << finished.err;
  EXPECT_EQ(finished.err, "");
  EXPECT_EQ(finished.out, Path("out.ged") + ": 2 individuals, 1 families\n");
  const std::string out = dir_.Read("out.ged");
  for (const char* kept : {"0 @ind00027_20@ INDI\n1 NAME Charles Leroy /Lariviere Phillips/\n",
                           "2 PLAC Paris\n", "1 NAME Ewa /Dąbrowska/\n",
                           "0 @F1@ FAM\n1 HUSB @ind00027_20@\n1 WIFE @I2@\n"}) {
    EXPECT_NE(out.find(kept), std::string::npos) << kept << "\nin\n" << out;
  }
}

TEST_F(TreeExportCommandTest, RefusesWhatWouldLoseData) {
  dir_.Write("tree.ged", "0 HEAD\n0 @I1@ INDI\n1 NOTE kept only in this file\n0 TRLR\n");
  dir_.Write("broken.ged", "no GEDCOM at all");
  struct Refusal {
    std::string out, in, message;
  };
  const Refusal refusals[] = {
      {Path("tree.ged"), Path("tree.ged"), "the GEDCOM file read is not written over"},
      {Path("out.ged"), Path("broken.ged"), "not a GEDCOM file"},
  };
  for (const Refusal& refusal : refusals) {
    const test::Finished finished = test::RunKinrel(dir_, {"--export", refusal.out, refusal.in});
    EXPECT_EQ(finished.status, 2) << refusal.message;
    EXPECT_NE(finished.err.find(refusal.message), std::string::npos) << finished.err;
  }
  EXPECT_EQ(dir_.Read("tree.ged"), "0 HEAD\n0 @I1@ INDI\n1 NOTE kept only in this file\n0 TRLR\n");
  EXPECT_FALSE(dir_.Exists("out.ged"));
}

}  // namespace
}  // namespace kr
