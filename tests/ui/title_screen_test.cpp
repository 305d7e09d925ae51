#include "ui/title_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "common/screen_rows.h"
#include "common/headless_presenter.h"
#include "platform/text_screen.h"

namespace kr {
namespace {

TEST(TitleScreenTest, PaintsTheWholeScreenAndLeavesNormalColours) {
  HeadlessPresenter presenter;
  const PresenterScope installed(presenter);
  // Background 4 is none of the expected ones, and an x left standing would break the comparison
  // of its row.
  SetColours(14, 4);
  ClearScreen();
  for (int row = 1; row <= kScreenRows; ++row) {
    LocateCursor(row, 1);
    PrintText(std::string(kScreenColumns, 'x'));
  }

  ShowTitleScreen();

  struct Placed {
    int row;
    int column;
    std::string text;
  };
  const Placed texts[] = {
      {3, 33, " * Kindrex * "},
      {4, 31, " *     for     * "},
      {5, 25, " Personal Ancestral File (tm) "},
      {6, 31, " * Version 2.1 * "},
      {20, 12, "Personal Ancestral File and PAF are registered trademarks"},
      {21, 21, "of the Corporation of the President of"},
      {22, 16, "The Church of Jesus Christ of Latter-Day Saints"},
  };
  // Every row is checked in place, so a scroll while the last row was written would show.
  std::string expected_rows[kScreenRows];
  for (int row = 1; row < kScreenRows; ++row) {
    expected_rows[row - 1] = std::string(kScreenColumns, static_cast<char>(178));
  }
  expected_rows[kScreenRows - 1] = std::string(kScreenColumns, ' ');
  for (const Placed& placed : texts) {
    // Columns count from 1 and string offsets from 0, so column 33 is offset 32. As many
    // characters go in as come out, which keeps the row at its full width.
    expected_rows[placed.row - 1].replace(placed.column - 1, placed.text.size(), placed.text);
    EXPECT_EQ(CellAt(placed.row, placed.column).fg, 14);
    EXPECT_EQ(CellAt(placed.row, placed.column).bg, 2);
    const ScreenCell& after = CellAt(placed.row, placed.column + placed.text.size());
    EXPECT_EQ(after.fg, 7) << "row " << placed.row;
    EXPECT_EQ(after.bg, 0) << "row " << placed.row;
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(RowText(row), expected_rows[row - 1]) << "row " << row;
  }
  EXPECT_EQ(CellAt(25, 80).bg, 0);
  EXPECT_EQ(Screen().fg, 7);
  EXPECT_EQ(Screen().bg, 0);
  EXPECT_EQ(Screen().cursor_row, 22);
  // The last text starts at column 16 and has 47 characters, so the cursor stands right behind it
  // at column 63.
  EXPECT_EQ(Screen().cursor_column, 16 + 47);
}

// A tree held as written is named below the notice; a PAF database's title screen names nothing.
TEST(TitleScreenTest, NamesTheOpenTreeOnItsOwnRow) {
  HeadlessPresenter presenter;
  const PresenterScope installed(presenter);
  EXPECT_EQ(OpenTreeCaption("/home/ann/trees/Zieliński.ged", 3), "Zieliński.ged, 3 people");
  EXPECT_EQ(OpenTreeCaption("one.ged", 1), "one.ged, 1 person");
  NameOpenTree("Zieliński.ged, 3 people");
  ShowTitleScreen();
  const std::string shade = "▓";
  std::string expected;
  for (int i = 0; i < 27; ++i) expected += shade;
  expected += " Zieliński.ged, 3 people ";
  for (int i = 0; i < 28; ++i) expected += shade;
  EXPECT_EQ(ScreenLines()[23], expected);
  EXPECT_EQ(CellAt(24, 28).bg, 2) << "in the title's colours";

  NameOpenTree(std::string(100, 'x'));
  ShowTitleScreen();
  EXPECT_EQ(RowText(24), " " + std::string(78, 'x') + " ");

  NameOpenTree("");
  ShowTitleScreen();
  EXPECT_EQ(RowText(24), std::string(kScreenColumns, static_cast<char>(178)));
}

}  // namespace
}  // namespace kr
