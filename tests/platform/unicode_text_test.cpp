#include "platform/unicode_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/headless_presenter.h"
#include "platform/text_screen.h"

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
      {"Jonson", "Johnson", false},        {"ostergard", "Østergård", true},
      {"LUKASZ", "Łukasz", true},           {"Aeschbacher", "Æschbacher", true},
      {"dordevic", "Đorđević", true},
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

// A tree's texts are untrusted: bytes that are no UTF-8, cut-off sequences, surrogates and
// controls are taken apart and printed without reading past their end or leaving the room.
TEST(UnicodeTextTest, DamagedTextIsHandledWholeAndStaysInItsRoom) {
  HeadlessPresenter presenter;
  const PresenterScope installed(presenter);
  ClearScreen();
  std::mt19937 random(19);
  for (int round = 0; round < 2000; ++round) {
    std::string text(random() % 40, '\0');
    for (char& c : text) c = static_cast<char>(random() % 256);
    const int room = static_cast<int>(random() % 20);
    EXPECT_LE(FittingBytes(text, room), text.size());
    EXPECT_GE(TextColumns(text), 0);
    (void)SearchKey(text);
    LocateCursor(5, 30);
    PrintUtf8In(text, room);
    EXPECT_EQ(Screen().cursor_column, 30 + room);
    LocateCursor(24, 70);
    PrintUtf8(text);
  }
  EXPECT_EQ(CellAt(5, 29).ch, U' ') << "nothing before the room";
}

}  // namespace
}  // namespace kr
