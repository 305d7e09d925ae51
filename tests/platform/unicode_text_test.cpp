#include "platform/unicode_text.h"

#include <gtest/gtest.h>

namespace kr {
namespace {

TEST(UnicodeTextTest, SearchKeysSetLetterCaseAndAccentsAside) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"dabrowski", "Dąbrowski", true},   {"OLAFSDOTTIR", "Ólafsdóttir", true},
      {"zielinski", "ZIELIŃSKI", true},   {"Müller", "MULLER", true},
      {"Straße", "STRASSE", true},        {"Иванов", "иванов", true},
      {"Warner", "Warren", false},        {"山田", "山田", true},
      {"Jonson", "Johnson", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SearchKey(c.a) == SearchKey(c.b), c.same) << c.a << " / " << c.b;
  }
  EXPECT_EQ(SearchKey("\xFF" "Ab"), SearchKey("\xEF\xBF\xBD" "ab")) << "a damaged byte still compares";
}

TEST(UnicodeTextTest, ColumnsAndCutsFollowCharacters) {
  EXPECT_EQ(TextColumns("Zieliński"), 9);
  EXPECT_EQ(TextColumns("山田"), 4);
  EXPECT_EQ(TextColumns("e\u0301"), 1);
  EXPECT_EQ(FittingBytes("Dąbrowski", 2), 3u);
  EXPECT_EQ(FittingBytes("山田", 3), 3u);
  EXPECT_EQ(FittingBytes("\xC4", 5), 1u) << "a cut-off sequence is one damaged character";
  EXPECT_EQ(CharactersToUtf8(Utf8ToCharacters("Łódź 山")), "Łódź 山");
}

}  // namespace
}  // namespace kr
