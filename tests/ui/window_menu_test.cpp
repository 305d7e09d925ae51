#include "ui/window_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/golden_file.h"
#include "common/headless_presenter.h"
#include "platform/input.h"
#include "platform/text_screen.h"
#include "support/mouse_services.h"
#include "ui/startup_menu_window.h"
#include "ui/title_screen.h"

namespace kr {
namespace {

// The items are taken by value and returned at exactly the given width: shorter ones are filled
// with blanks, longer ones would be cut.
std::vector<std::string> PaddedItems(std::vector<std::string> items, size_t width = 35) {
  for (std::string& item : items) item.resize(width, ' ');
  return items;
}

const std::vector<std::string> kOutputMenu = PaddedItems(
    {"1.  Screen", "2.  Printer", "3.  File", "4.  Change directory", "0.  Return to System"});

// The window every menu of the shell uses, where the output menu places it: 38 less half the
// length of its title.
MenuWindow ShellWindow() {
  MenuWindow window = StartupMenuWindow();
  // The output menu's title has 36 characters, and 38 - 18 = 20.
  window.Left = 20;
  return window;
}

// Each distinct colour pair gets a letter; the legend lists them, the map shows every cell.
std::string ScreenWithColours() {
  // Letters are given out in the order the pairs are first met, row by row from the top left. A
  // new pair near the top therefore changes the letters of the pairs after it, and with them much
  // of the map.
  std::string text;
  for (const std::string& line : ScreenLines()) text += line + "\n";
  std::vector<std::pair<int, int>> pairs;
  std::string map;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const std::pair<int, int> colours{CellAt(row, column).fg, CellAt(row, column).bg};
      size_t index = 0;
      while (index < pairs.size() && pairs[index] != colours) ++index;
      // A pair not seen before has index equal to the size of the list, so appending it here makes
      // the index valid for the legend as well.
      if (index == pairs.size()) pairs.push_back(colours);
      map += static_cast<char>('a' + index);
    }
    map += "\n";
  }
  text += "\ncolours (foreground on background):\n";
  for (size_t i = 0; i < pairs.size(); ++i) {
    text += std::string(1, static_cast<char>('a' + i)) + " = " + std::to_string(pairs[i].first) +
            " on " + std::to_string(pairs[i].second) + "\n";
  }
  return text + "\n" + map;
}

class WindowMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    while (TakeKey() != 0) {
    }
    SetColours(7, 1);
    ClearScreen();
  }
  void DetectMouse() {
    presenter_.SetMouseButtons(2);
    ASSERT_EQ(MouseDetect(), 2);
  }
  // The item rows that show the highlight colours at their first text column.
  std::vector<int> HighlightedItems(const MenuWindow& window, int item_count) {
    std::vector<int> highlighted;
    for (int i = 1; i <= item_count; ++i) {
      const ScreenCell& cell = CellAt(window.Top + i, window.Left + 2);
      if (cell.fg == window.HighlightFg && cell.bg == window.HighlightBg) highlighted.push_back(i);
    }
    return highlighted;
  }
  HeadlessPresenter presenter_;
  PresenterScope installed_{presenter_};
  SupportBlock block_;
};

TEST_F(WindowMenuTest, HotCharactersSelectTheirItem) {
  struct Case {
    std::vector<std::string> items;
    std::string typed;
    int expected;
  };
  // Alpha takes A, alto goes on to L and Beta takes B. Upper and lower case count as the same
  // character, both when one is taken and when one is typed.
  const std::vector<std::string> greek = {"Alpha", "alto", "Beta"};
  const Case cases[] = {
      {greek, "a", 1},
      {greek, "l", 2},  // A is taken by Alpha, so alto gets its second letter
      {greek, "L", 2},
      {greek, "b", 3},
      {kOutputMenu, "0", 5},
      {kOutputMenu, "4", 4},
      {{"  Indented", "Item"}, "t", 2},  // leading blanks are no hot characters
      {{"+plus", "-minus"}, "-", 2},
      {greek, "x\x1b", -1},  // a character that is no hot character changes nothing
      {greek, "\r", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\" over " + c.items.front());
    presenter_.Type(c.typed);
    MenuWindow window = ShellWindow();
    WindowMenu(window, c.items, "", "", block_);
    EXPECT_EQ(window.Selection, c.expected);
    // Esc gives -1 but leaves the highlight where it was, here on the first item.
    const int highlighted = c.expected > 0 ? c.expected : 1;
    EXPECT_EQ(HighlightedItems(window, static_cast<int>(c.items.size())),
              std::vector<int>{highlighted});
    // An empty script shows that the characters the menu passed over were read too, and not left
    // for the next case.
    EXPECT_TRUE(presenter_.ScriptEmpty());
  }
}

TEST_F(WindowMenuTest, SelectionOnEntryPicksTheFirstHighlight) {
  struct Case {
    int16_t entry;
    int expected;
  };
  // An entry equal to the item count highlights the first item, as do 0 and negative values.
  for (Case c : {Case{3, 3}, Case{4, 4}, Case{1, 1}, Case{5, 1}, Case{0, 1}, Case{-1, 1}}) {
    SCOPED_TRACE("entry " + std::to_string(c.entry));
    // Enter is the only key, so the item returned is the one highlighted on entry: with five
    // items, entry 4 gives 4 while entry 5 gives 1.
    presenter_.Key(kKeyEnter);
    MenuWindow window = ShellWindow();
    window.Selection = c.entry;
    WindowMenu(window, kOutputMenu, "", "", block_);
    EXPECT_EQ(window.Selection, c.expected);
    EXPECT_EQ(HighlightedItems(window, 5), std::vector<int>{c.expected});
  }
}

TEST_F(WindowMenuTest, ArrowsMoveTheHighlightWithoutWrappingAround) {
  struct Case {
    int16_t entry;
    std::vector<uint16_t> keys;
    int expected;
  };
  // The ends hold the highlight: from 4, three times down goes 5, 5, 5; from 2, down and three
  // times up goes 3, 2, 1, 1.
  const Case cases[] = {
      {1, {kKeyUp, kKeyEnter}, 1},
      {4, {kKeyDown, kKeyDown, kKeyDown, kKeyEnter}, 5},
      {2, {kKeyDown, kKeyUp, kKeyUp, kKeyUp, kKeyEnter}, 1},
      {2, {kKeyHome, kKeyPageDown, kKeyF1, kKeyEnter}, 2},  // other extended keys are ignored
      {3, {kKeyDown, kKeyEsc}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("entry " + std::to_string(c.entry) + ", " + std::to_string(c.keys.size()) +
                 " keys");
    for (uint16_t key : c.keys) presenter_.Key(key);
    MenuWindow window = ShellWindow();
    window.Selection = c.entry;
    WindowMenu(window, kOutputMenu, "", "", block_);
    EXPECT_EQ(window.Selection, c.expected);
    EXPECT_EQ(HighlightedItems(window, 5).size(), 1u) << "exactly one item stays highlighted";
  }
}

TEST_F(WindowMenuTest, TheWidestOfItemsTitleAndHintSetsTheWindow) {
  struct Case {
    int16_t left;
    size_t item_width;
    std::string title;
    std::string hint;
    int right_column;
  };
  const Case cases[] = {
      {1, 76, "", "", 80},  // the right edge on the last column fits
      {20, 35, "", "", 58},
      {20, 2, std::string(30, 'T'), "", 53},
      {20, 2, "", std::string(40, 'H'), 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("left " + std::to_string(c.left) + ", right " + std::to_string(c.right_column));
    SetColours(7, 1);
    ClearScreen();
    MenuWindow window = ShellWindow();
    window.Mode = 0;
    window.Left = c.left;
    const std::vector<std::string> items = {std::string(c.item_width, 'a'), "b"};
    WindowMenu(window, items, c.title, c.hint, block_);
    EXPECT_EQ(window.Selection, 0);
    EXPECT_EQ(CellAt(8, c.left).ch, U'╔');
    EXPECT_EQ(CellAt(8, c.right_column).ch, U'╗');
    EXPECT_EQ(CellAt(11, c.right_column).ch, U'╝');
    EXPECT_EQ(CellAt(10, c.right_column - 1).ch, U' ');
    EXPECT_EQ(CellAt(10, c.right_column - 2).ch, U' ') << "the second item is filled with blanks";
    if (c.right_column < 80) {
      EXPECT_EQ(CellAt(8, c.right_column + 1).ch, U' ');
    }
  }
}

TEST_F(WindowMenuTest, EdgeTypesDrawTheirCorners) {
  struct Case {
    int16_t edge_type;
    char32_t top_left;
    char32_t vertical;
    char32_t horizontal;
    char32_t bottom_right;
  };
  for (Case c : {Case{0, U' ', U' ', U' ', U' '}, Case{1, U'┌', U'│', U'─', U'┘'},
                 Case{2, U'╔', U'║', U'═', U'╝'}}) {
    SCOPED_TRACE("edge type " + std::to_string(c.edge_type));
    MenuWindow window = ShellWindow();
    window.Mode = 0;
    window.EdgeType = c.edge_type;
    WindowMenu(window, std::vector<std::string>{"ab"}, "", "", block_);
    EXPECT_EQ(CellAt(8, 20).ch, c.top_left);
    EXPECT_EQ(CellAt(8, 21).ch, c.horizontal);
    EXPECT_EQ(CellAt(9, 20).ch, c.vertical);
    EXPECT_EQ(CellAt(10, 25).ch, c.bottom_right);
    EXPECT_EQ(CellAt(8, 20).bg, 7) << "edges in the frame colours";
  }
}

TEST_F(WindowMenuTest, ModeOneReturnsTheFirstKeyCode) {
  DetectMouse();
  for (uint16_t key : {uint16_t{'x'}, kKeyF2, kKeyUp, kKeyEsc}) {
    SCOPED_TRACE("key " + std::to_string(key));
    presenter_.Click(10, 30);  // the mouse does not answer this mode
    presenter_.Key(key);
    MenuWindow window = ShellWindow();
    window.Mode = 1;
    WindowMenu(window, kOutputMenu, "", "", block_);
    // Selection is signed and key codes are unsigned, hence the cast. Esc comes back as its own
    // code here, not as the -1 of a cancelled choice.
    EXPECT_EQ(static_cast<uint16_t>(window.Selection), key);
    EXPECT_TRUE(presenter_.ScriptEmpty());
  }
}

TEST_F(WindowMenuTest, DrawOnlyTakesNoInput) {
  presenter_.Type("1");
  MenuWindow window = ShellWindow();
  window.Mode = 3;
  window.Selection = 4;
  const std::vector<std::string> same = {"A", "A"};  // hot characters are only needed to choose
  WindowMenu(window, same, "", "", block_);
  // The 4 set on entry is replaced by 0, and the queued 1 is still there for TakeKey afterwards.
  EXPECT_EQ(window.Selection, 0);
  EXPECT_EQ(TakeKey(), '1');
}

TEST_F(WindowMenuTest, MouseClicksSelectInsideTheItemRowsOnly) {
  struct Case {
    int row;
    int column;
    int expected;
  };
  // The window spans rows 8-14 and columns 20-58; the items' text starts at column 22.
  const Case cases[] = {
      {11, 21, 3},   // the blank left margin
      {13, 30, 5},
      {9, 56, 1},    // the last column of the mouse region, Left + width
      {10, 20, -1},  // the left frame
      {8, 30, -1},   // the top frame with the title
      {14, 30, -1},  // the bottom frame
      {10, 58, -1},  // the right frame
      {3, 3, -1},    // outside the window
  };
  DetectMouse();
  for (const Case& c : cases) {
    SCOPED_TRACE("click at row " + std::to_string(c.row) + ", column " +
                 std::to_string(c.column));
    presenter_.Click(c.row, c.column);
    // A click outside the item rows does not end the menu. Without Esc the next wait would find
    // the script empty and throw.
    if (c.expected < 0) presenter_.Key(kKeyEsc);
    MenuWindow window = ShellWindow();
    WindowMenu(window, kOutputMenu, " What is the location of the output?", kMenuHint, block_);
    EXPECT_EQ(window.Selection, c.expected);
    EXPECT_EQ(HighlightedItems(window, 5), std::vector<int>{c.expected > 0 ? c.expected : 1});
    EXPECT_TRUE(presenter_.ScriptEmpty()) << "the release is waited for";
    EXPECT_FALSE(MousePointerShown());
    // The mouse region the menu sets for its items must not stay behind in the block: top row 1
    // and right column 80 are those of the whole screen.
    EXPECT_EQ(block_.RegionTop, 1);
    EXPECT_EQ(block_.RegionRight, 80);
  }
}

TEST_F(WindowMenuTest, WithoutAMouseClicksAreIgnored) {
  // DetectMouse is not called here, so this click on the row of item 3 must be passed over and Esc
  // must end the menu.
  presenter_.Click(11, 30);
  presenter_.Key(kKeyEsc);
  MenuWindow window = ShellWindow();
  WindowMenu(window, kOutputMenu, "", "", block_);
  EXPECT_EQ(window.Selection, -1);
}

TEST_F(WindowMenuTest, TheCursorIsPutBackWhereItStood) {
  LocateCursor(3, 7);
  SetCursorVisible(true);
  presenter_.Key(kKeyDown);
  presenter_.Key(kKeyEnter);
  MenuWindow window = ShellWindow();
  WindowMenu(window, kOutputMenu, "", kMenuHint, block_);
  EXPECT_EQ(Screen().cursor_row, 3);
  EXPECT_EQ(Screen().cursor_column, 7);
  EXPECT_TRUE(Screen().cursor_visible);
}

TEST_F(WindowMenuTest, AWaitWithAnEmptyScriptFailsInsteadOfHanging) {
  MenuWindow window = ShellWindow();
  // This is what ends a test that queues too few keys, instead of leaving it waiting for input.
  EXPECT_THROW(WindowMenu(window, kOutputMenu, "", "", block_), ScriptExhausted);
}

TEST_F(WindowMenuTest, OutputMenuOverTheTitleScreen) {
  ShowTitleScreen();
  presenter_.Key(kKeyDown);
  presenter_.Key(kKeyEnter);
  MenuWindow window = ShellWindow();
  WindowMenu(window, kOutputMenu, " What is the location of the output?", kMenuHint, block_);
  EXPECT_EQ(window.Selection, 2);
  // The golden file holds the text, the colour legend and the colour map, so a change of colour
  // fails the test even when the text stays the same.
  test::ExpectGoldenFile("ui/golden/output_menu.txt", ScreenWithColours());
}

TEST_F(WindowMenuTest, ReadInputEventTakesKeysButLeavesThemUnderAPress) {
  DetectMouse();
  ReadInputEvent(block_);
  // With nothing waiting the call returns at once with the fields at zero.
  EXPECT_EQ(block_.ScanOrColumn, 0);
  EXPECT_EQ(block_.CharOrRow, 0);
  EXPECT_EQ(block_.LeftButton, 0);

  presenter_.Key(kKeyDown);
  ReadInputEvent(block_);
  // An extended key is split: its scan code, 80 for the down arrow, goes here and the character is
  // 0. Under a mouse press the same two fields hold column and row.
  EXPECT_EQ(block_.ScanOrColumn, 80);
  EXPECT_EQ(block_.CharOrRow, 0);
  EXPECT_FALSE(KeyWaiting()) << "the key is consumed";

  presenter_.Click(12, 40);
  ReadInputEvent(block_);
  EXPECT_EQ(block_.LeftButton, 1);
  EXPECT_EQ(block_.ScanOrColumn, 40);
  EXPECT_EQ(block_.CharOrRow, 12);
}

// A plain TEST without the fixture, because EXPECT_EXIT runs the call in a child process.
// GoogleTest runs suites whose names end in DeathTest before the others.
TEST(WindowMenuDeathTest, ArgumentsTheMenuCannotShowEndTheProgram) {
  struct Case {
    std::vector<std::string> items;
    int16_t top;
    int16_t left;
    int16_t edge_type;
    std::string message;
  };
  const std::vector<std::string> two = {"ab", "cd"};
  // The limits follow from the window's size: top 23 plus two items and the bottom edge is row 26.
  // In the last case the first item takes A and the second B, which leaves nothing for the third.
  const Case cases[] = {
      {{}, 8, 20, 2, "text array dimensioned incorrectly"},
      {{std::string(77, 'a')}, 8, 1, 2, "part of window is off screen"},  // right column 81
      {two, 0, 20, 2, "part of window is off screen"},
      {two, 8, 0, 2, "part of window is off screen"},
      {two, 23, 20, 2, "part of window is off screen"},  // bottom row 26
      {two, 8, 20, 3, "Edge line type incorrect"},
      {two, 8, 20, -1, "Edge line type incorrect"},
      {{"A", "A"}, 8, 20, 2, "No unique character"},
      {{"A", "   "}, 8, 20, 2, "No unique character"},
      {{"ab", "BA", "ab"}, 8, 20, 2, "No unique character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    MenuWindow window = ShellWindow();
    window.Top = c.top;
    window.Left = c.left;
    window.EdgeType = c.edge_type;
    SupportBlock block;
    // The message is matched as a regular expression against what the child wrote to standard
    // error, and the exit status has to be 1.
    EXPECT_EXIT(WindowMenu(window, c.items, "", "", block), ::testing::ExitedWithCode(1),
                "Error: Windows - " + c.message);
  }
}

}  // namespace
}  // namespace kr
