#include "ui/report_viewer.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "common/screen_rows.h"
#include "common/headless_presenter.h"
#include "platform/input.h"
#include "platform/text_screen.h"
#include "ui/screen_colours.h"

namespace kr {
namespace {

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class ReportViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    while (TakeKey() != 0) {
    }
    SetColours(kNormalFg, kNormalBg);
    ClearScreen();
    for (int n = 1; n <= 100; ++n) lines_.push_back(fmt::format("Line {:03}", n));
  }

  // The row whose line is shown as the current one, 0 when none is.
  int CurrentRow() {
    for (int row = 1; row <= 24; ++row) {
      if (CellAt(row, 1).bg != kNormalBg) return row;
    }
    return 0;
  }

  HeadlessPresenter presenter_;
  PresenterScope installed_{presenter_};
  std::vector<std::string> lines_;
};

// Each script ends with Enter, which leaves the viewer with its last page on the screen.
TEST_F(ReportViewerTest, KeysMoveThroughTheLinesAndFindText) {
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;  // the first opens the viewer
    std::string first_row;
    int current_row;
    std::string hint_end;
  };
  const Case cases[] = {
      {"Home", {kKeyHome}, "Line 001", 1, " 1/100"},
      {"End, then up twice", {kKeyEnd, kKeyUp, kKeyUp}, "Line 077", 22, " 98/100"},
      {"a page up from the end", {kKeyPageUp}, "Line 053", 24, " 76/100"},
      {"a page down from the top", {kKeyHome, kKeyPageDown}, "Line 025", 1, " 25/100"},
      {"past either end", {kKeyHome, kKeyUp, kKeyEnd, kKeyDown, kKeyPageDown}, "Line 077", 24,
       " 100/100"},
      // A match off the page comes to its middle; "n" goes on from it.
      {"find", {'/', 'l', 'i', 'n', 'e', ' ', '0', '5', kKeyEnter}, "Line 038", 13, " 50/100"},
      // "05" is first found in "Line 005".
      {"find, then next", {'/', '0', '5', kKeyEnter, 'n'}, "Line 038", 13, " 50/100"},
      {"next goes round to the top", {kKeyEnd, '/', '0', '0', '1', kKeyEnter}, "Line 001", 1,
       " 1/100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (size_t i = 1; i < c.keys.size(); ++i) presenter_.Key(c.keys[i]);
    presenter_.Key(kKeyEnter);
    ViewReportLines(lines_, c.keys[0]);
    EXPECT_TRUE(presenter_.ScriptEmpty());
    EXPECT_EQ(Trimmed(RowText(1)), c.first_row);
    EXPECT_EQ(CurrentRow(), c.current_row);
    const std::string hint = Trimmed(RowText(25));
    EXPECT_EQ(hint.substr(hint.size() - c.hint_end.size()), c.hint_end) << hint;
  }
}

// The wheel moves the page by three lines a notch, the current line kept on it; a click makes
// the line under it current; a click below the page does nothing.
TEST_F(ReportViewerTest, TheWheelScrollsAndAClickPicksALine) {
  presenter_.Wheel(-2);
  presenter_.Click(25, 10);
  presenter_.Key(kKeyEnter);
  ViewReportLines(lines_, kKeyEnd);
  EXPECT_EQ(Trimmed(RowText(1)), "Line 071");
  EXPECT_EQ(CurrentRow(), 24);
  EXPECT_TRUE(Trimmed(RowText(25)).ends_with(" 94/100")) << RowText(25);

  presenter_.Wheel(-1);
  presenter_.Click(5, 10);
  presenter_.Wheel(50);
  presenter_.Key(kKeyEnter);
  ViewReportLines(lines_, kKeyHome);
  EXPECT_TRUE(presenter_.ScriptEmpty());
  EXPECT_EQ(Trimmed(RowText(1)), "Line 077");
  EXPECT_EQ(CurrentRow(), 1);
  EXPECT_TRUE(Trimmed(RowText(25)).ends_with(" 77/100")) << RowText(25);
}

TEST_F(ReportViewerTest, ATextThatIsNowhereIsSaidAndNothingMoves) {
  presenter_.Type("zz9");
  presenter_.Key(kKeyEnter);
  presenter_.Key(kKeyEsc);
  const int bells = presenter_.Bells();
  ViewReportLines(lines_, '/');
  EXPECT_EQ(RowText(25).substr(0, 15), "Not found: zz9 ");
  EXPECT_EQ(presenter_.Bells(), bells + 1);
  EXPECT_EQ(Trimmed(RowText(24)), "Line 100");
  EXPECT_EQ(CurrentRow(), 24);
}

// A line longer than the screen (a heading of long names) goes on in the row below it, but it
// is one line: the lines after it keep their numbers, and the last page ends with the last line.
TEST_F(ReportViewerTest, ALineLongerThanTheScreenIsOneLine) {
  lines_[1] = std::string(80, 'a') + "tail of the heading";
  presenter_.Key(kKeyDown);
  presenter_.Key(kKeyDown);
  presenter_.Key(kKeyEnter);
  ViewReportLines(lines_, kKeyHome);
  EXPECT_EQ(Trimmed(RowText(2)), std::string(80, 'a'));
  EXPECT_EQ(Trimmed(RowText(3)), "tail of the heading");
  EXPECT_EQ(Trimmed(RowText(4)), "Line 003");
  EXPECT_EQ(CurrentRow(), 4);
  EXPECT_EQ(Trimmed(RowText(25)).substr(Trimmed(RowText(25)).size() - 6), " 3/100");

  presenter_.Key(kKeyEnter);
  ViewReportLines(lines_, kKeyEnd);
  EXPECT_EQ(Trimmed(RowText(24)), "Line 100");
  EXPECT_EQ(Trimmed(RowText(1)), "Line 077");
  EXPECT_EQ(Trimmed(RowText(25)).substr(Trimmed(RowText(25)).size() - 8), " 100/100");
  presenter_.Key(kKeyEnter);
  ViewReportLines(lines_, kKeyHome);
  // The current line shows on both its rows when it is the long one.
  presenter_.Key(kKeyDown);
  presenter_.Key(kKeyEnter);
  ViewReportLines(lines_, kKeyHome);
  EXPECT_NE(CellAt(2, 1).bg, kNormalBg);
  EXPECT_NE(CellAt(3, 1).bg, kNormalBg);
  // A click picks the line its row shows: either row of the long one, and the line after it.
  for (const auto& [row, line] : {std::pair{3, " 2/100"}, std::pair{4, " 3/100"}}) {
    presenter_.Click(row, 10);
    presenter_.Key(kKeyEnter);
    ViewReportLines(lines_, kKeyHome);
    EXPECT_TRUE(Trimmed(RowText(25)).ends_with(line)) << row << ": " << RowText(25);
  }
}

// A tree's lines as written, in any script: found letter case and accents aside, and a line
// wider than the screen broken at a character, never inside a wide one.
TEST_F(ReportViewerTest, LinesInAnyScriptAreShownAsWrittenAndFoundWithoutAccents) {
  lines_ = {"  1 Jan DĄBROWSKI (1850)", "  2 Anna ZIELIŃSKA (1852)", "  3 太郎 山田",
            std::string(79, '-') + "山田"};
  presenter_.Type("zielinska");
  presenter_.Key(kKeyEnter);
  presenter_.Key(kKeyEnter);
  ViewReportLines(lines_, '/');
  EXPECT_EQ(CurrentRow(), 2);
  const std::vector<std::string> rows = ScreenLines();
  EXPECT_EQ(rows[0], "  1 Jan DĄBROWSKI (1850)");
  EXPECT_EQ(rows[2], "  3 太郎 山田");
  EXPECT_EQ(rows[3], std::string(79, '-'));
  EXPECT_EQ(rows[4], "山田");

  presenter_.Key('/');
  presenter_.TypeUtf8("太郎");
  presenter_.Key(kKeyEnter);
  presenter_.Key(kKeyEnter);
  ViewReportLines(lines_, kKeyHome);
  EXPECT_EQ(CurrentRow(), 3) << "typed in its own script";
}

// The caller's own keys reach it with the current line; the others are passed over.
TEST_F(ReportViewerTest, AKeyOfTheCallerGetsTheCurrentLine) {
  std::vector<size_t> asked;
  presenter_.Key('r');
  presenter_.Key('x');
  presenter_.Key(kKeyEnter);
  ViewReportLines(lines_, kKeyHome, "R Relationship", [&](uint16_t key, size_t line) {
    if (key != 'r') return false;
    asked.push_back(line);
    return true;
  });
  EXPECT_EQ(asked, std::vector<size_t>{0});
  EXPECT_NE(RowText(25).find("R Relationship"), std::string::npos);
}

}  // namespace
}  // namespace kr
