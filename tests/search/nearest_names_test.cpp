#include "search/nearest_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/unicode_text.h"

namespace kr {
namespace {

const std::vector<std::string> kSurnames = {
    "Veltin", "Ward", "Warner", "Robins", "Warren", "Johnson", "Jones", "Jonas",
    "Dąbrowski", "Ólafsdóttir", "Abbott", "Zimmer", "Wardell", "Warnock"};

TEST(NearestNamesTest, TheClosestComeFirstThenTheNeighboursInSortedOrder) {
  struct Case {
    const char* typed;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"Warnre", {"Warner", "Warren", "Warnock", "Zimmer"}},
      {"Jonson", {"Johnson", "Jonas", "Jones", "Ólafsdóttir", "Robins"}},
      {"dabrowsky", {"Dąbrowski", "Abbott", "Johnson", "Jonas"}},
      {"Aaron", {"Abbott", "Dąbrowski"}},
      {"Zzz", {"Warren", "Zimmer"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NearestNames(kSurnames, c.typed), c.names) << c.typed;
  }
  EXPECT_TRUE(NearestNames({}, "Smith").empty());
}

TEST(NearestNamesTest, TheRowHoldsWholeNamesOnly) {
  const std::vector<std::string> names = {"Warner", std::string(70, 'x'), "Ward"};
  EXPECT_EQ(NearestNamesRow(names, 80), "Nearest names:  Warner  Ward");
  EXPECT_EQ(NearestNamesRow({std::string(70, 'x')}, 80), "");
  EXPECT_EQ(TextColumns(NearestNamesRow(kSurnames, 80)) <= 80, true);
}

TEST(NearestNamesTest, EditDistanceCountsATurnAsOneStep) {
  const auto distance = [](const char* a, const char* b) {
    return EditDistance(Utf8ToCharacters(a), Utf8ToCharacters(b));
  };
  EXPECT_EQ(distance("warnre", "warner"), 1u);
  EXPECT_EQ(distance("jonson", "johnson"), 1u);
  EXPECT_EQ(distance("", "abc"), 3u);
  EXPECT_EQ(distance("kitten", "sitting"), 3u);
}

}  // namespace
}  // namespace kr
