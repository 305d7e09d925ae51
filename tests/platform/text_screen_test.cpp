#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include "common/screen_rows.h"
#include "common/headless_presenter.h"
#include "platform/input.h"
#include "platform/pc_text.h"

namespace kr {
namespace {

class TextScreenTest : public ::testing::Test {
 protected:
  // The colours go first, because clearing fills the cells with the colours in force.
  void SetUp() override {
    SetColours(7, 1);
    ClearScreen();
  }
  HeadlessPresenter presenter_;
  // Declared after presenter_, so it is built later and destroyed earlier than the presenter it
  // refers to.
  PresenterScope installed_{presenter_};
};

TEST_F(TextScreenTest, LineOutputScrollsRowsOneToTwentyFourOnly) {
  LocateCursor(25, 25);
  PrintText("Hit any key to quit");
  LocateCursor(1, 1);
  for (int i = 1; i <= 30; ++i) PrintLine("line " + std::to_string(i));
  auto lines = ScreenLines();
  EXPECT_EQ(lines[0], "line 8");
  EXPECT_EQ(lines[22], "line 30");
  EXPECT_EQ(lines[23], "");
  EXPECT_EQ(lines[24], "                        Hit any key to quit");
}

// Scrolling far past one turn of the rows: every row keeps its order and colours, the new
// bottom row is blank in the colours of the moment, text wraps across the seam, and a copy of
// the screen reads the same as the screen.
TEST_F(TextScreenTest, LongOutputKeepsRowOrderThroughManyScrolls) {
  LocateCursor(25, 1);
  PrintText("status");
  LocateCursor(1, 1);
  for (int i = 1; i <= 100; ++i) {
    SetColours(i % 16, 1);
    PrintLine("line " + std::to_string(i));
  }
  SetColours(7, 1);
  PrintLine(std::string(80, 'a') + std::string(10, 'b'));
  auto lines = ScreenLines();
  EXPECT_EQ(lines[0], "line 80");
  EXPECT_EQ(lines[19], "line 99");
  EXPECT_EQ(lines[20], "line 100");
  EXPECT_EQ(lines[21], std::string(80, 'a'));
  EXPECT_EQ(lines[22], std::string(10, 'b'));
  EXPECT_EQ(lines[23], "");
  EXPECT_EQ(lines[24], "status");
  EXPECT_EQ(CellAt(1, 1).fg, 80 % 16);
  EXPECT_EQ(CellAt(21, 1).fg, 100 % 16);
  const VirtualScreen copy = Screen();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      EXPECT_EQ(CellOf(copy, row, column).ch, CellAt(row, column).ch);
      EXPECT_EQ(CellOf(copy, row, column).fg, CellAt(row, column).fg);
    }
  }
  PrintLine("one more");
  EXPECT_EQ(ScreenLines()[0], "line 81");
  EXPECT_EQ(CellAt(24, 40).bg, 1);
  ClearScreen();
  PrintLine("after clearing");
  EXPECT_EQ(ScreenLines()[0], "after clearing");
  EXPECT_EQ(ScreenLines()[1], "");
}

TEST_F(TextScreenTest, TextWrapsAtColumnEightyAndAFullRowTakesNoExtraLine) {
  PrintLine(std::string(80, 'x'));
  PrintLine("next");
  auto lines = ScreenLines();
  EXPECT_EQ(lines[0], std::string(80, 'x'));
  EXPECT_EQ(lines[1], "next");
  LocateCursor(25, 75);
  // Columns 75 to 80 hold six characters; the other four are dropped, as row 25 neither wraps nor
  // scrolls.
  PrintText("0123456789");
  EXPECT_EQ(ScreenLines()[24], std::string(74, ' ') + "012345");
}

TEST_F(TextScreenTest, ClearScreenUsesCurrentColoursAndHomesTheCursor) {
  SetColours(14, 4);
  LocateCursor(10, 10);
  ClearScreen();
  EXPECT_EQ(CellAt(25, 80).bg, 4);
  EXPECT_EQ(Screen().cursor_row, 1);
  EXPECT_EQ(Screen().cursor_column, 1);
}

TEST_F(TextScreenTest, ReadNumberAsksAgainInItsPlaceForTextThatIsNoNumber) {
  // The first entry is refused and the second answers the repeated question. Its leading blank
  // stays on the screen, hence two blanks after the question mark.
  presenter_.Type("12x\r");
  presenter_.Type(" -5 \r");
  EXPECT_EQ(ReadNumber("Which RIN", 17, 33), -5);
  auto lines = ScreenLines();
  EXPECT_EQ(lines[16], "                                Which RIN?  -5");
  EXPECT_EQ(lines[17], "                                Redo from start");
}

// Blank text counts as 0, a lone sign or an inner blank is no number, and a value too large for 64
// bits is held at the maximum.
TEST(ParseWholeNumberTest, TakesWhatALineInputTakes) {
  struct Case {
    const char* text;
    std::optional<int64_t> value;
  };
  const Case cases[] = {{"", 0},         {"   ", 0},        {" 42 ", 42},    {"-5", -5},
                        {"+7", 7},       {"-", std::nullopt}, {"12x", std::nullopt},
                        {"1 2", std::nullopt}, {"99999999999999999999999", INT64_MAX}};
  for (const Case& c : cases) EXPECT_EQ(ParseWholeNumber(c.text), c.value) << c.text;
}

TEST_F(TextScreenTest, ReadLineKeepsLongTextAndEditsIt) {
  std::string typed(100, 'a');
  // Two backspaces leave 98 of the 100 letters. The text is longer than the rest of its row, yet
  // it comes back whole.
  presenter_.Type(typed + "\b\bbc\r");
  LocateCursor(18, 25);
  EXPECT_EQ(ReadLine("Location: "), std::string(98, 'a') + "bc");
}

// Names in any script: a wide character takes two cells and never stands half on a row, a mark
// that combines takes none, and writing over either half of a wide character leaves a blank.
TEST_F(TextScreenTest, Utf8TextTakesTheCellsItsCharactersNeed) {
  PrintUtf8("Zieliński 山田太郎 Ólafsdóttir");
  EXPECT_EQ(ScreenLines()[0], "Zieliński 山田太郎 Ólafsdóttir");
  EXPECT_EQ(Screen().cursor_column, 1 + 9 + 1 + 8 + 1 + 11);
  EXPECT_EQ(CellAt(1, 11).ch, U'山');
  EXPECT_EQ(CellAt(1, 12).ch, kWideRightHalf);
  EXPECT_EQ(RowText(1).substr(0, 12), "Zieli?ski ??") << "CP437 lacks them";

  LocateCursor(1, 12);
  PrintText("x");
  EXPECT_EQ(ScreenLines()[0], "Zieliński  x田太郎 Ólafsdóttir");
  LocateCursor(1, 13);
  PrintUtf8("y");
  EXPECT_EQ(ScreenLines()[0], "Zieliński  xy 太郎 Ólafsdóttir");

  LocateCursor(2, 79);
  PrintUtf8("a山b");
  EXPECT_EQ(ScreenLines()[1], std::string(78, ' ') + "a");
  EXPECT_EQ(ScreenLines()[2], "山b");

  LocateCursor(4, 1);
  PrintUtf8("q\u0301e\u0301");  // no precomposed q with acute
  EXPECT_EQ(ScreenLines()[3], "qe");
}

TEST_F(TextScreenTest, Utf8TextInARoomIsCutAtACharacterAndFilledWithBlanks) {
  struct Case {
    const char* text;
    int columns;
    const char* shown;
  };
  const Case cases[] = {
      {"Dąbrowski", 4, "Dąbr|"},
      {"Dąb", 6, "Dąb   |"},
      {"山田太郎", 5, "山田 |"},
      {"山田太郎", 1, " |"},
      {"", 2, "  |"},
  };
  for (const Case& c : cases) {
    LocateCursor(5, 1);
    PrintText(std::string(20, '|'));
    LocateCursor(5, 1);
    PrintUtf8In(c.text, c.columns);
    EXPECT_EQ(ScreenLines()[4].substr(0, std::string(c.shown).size()), c.shown) << c.text;
    EXPECT_EQ(Screen().cursor_column, 1 + c.columns) << c.text;
  }
}

TEST_F(TextScreenTest, AUtf8LineTakesCharactersAndScrollsByWholeOnes) {
  presenter_.TypeUtf8("Zieliński " + std::string(64, 'a') + "山田");
  presenter_.Key(kKeyBackspace);
  presenter_.TypeUtf8("ń\r");
  LocateCursor(25, 1);
  EXPECT_EQ(ReadUtf8Line("Find: ", 100), "Zieliński " + std::string(64, 'a') + "山ń");
  // 73 columns after the prompt, one kept for the cursor: the end of the text, from a whole
  // character on.
  EXPECT_EQ(ScreenLines()[24], "Find: iński " + std::string(64, 'a') + "山ń");
}

TEST_F(TextScreenTest, AWaitOnAnEmptyScriptFailsInsteadOfHanging) {
  EXPECT_THROW(BlockForKey(), ScriptExhausted);
}

}  // namespace
}  // namespace kr
