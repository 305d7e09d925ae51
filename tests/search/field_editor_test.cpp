#include <gtest/gtest.h>

#include <string>

#include "search/field_editor.h"
#include "common/screen_rows.h"
#include "search_test_support.h"

namespace kr {
namespace {

// One-character strings can be joined to u"" literals with +, so a whole key sequence reads as one
// expression.
std::u16string K(uint16_t code) { return std::u16string(1, static_cast<char16_t>(code)); }

// These are built at run time in the order of definition, so they must stay above kEditCases,
// which joins them.
const std::u16string Enter = K(kKeyEnter);
const std::u16string Tab = K(kKeyTab);
const std::u16string Esc = K(kKeyEsc);
const std::u16string Backspace = K(kKeyBackspace);
const std::u16string Insert = K(kKeyInsert);
const std::u16string Delete = K(kKeyDelete);
const std::u16string Home = K(kKeyHome);
const std::u16string End = K(kKeyEnd);
const std::u16string Left = K(kKeyLeft);
const std::u16string Right = K(kKeyRight);
const std::u16string CtrlLeft = K(kKeyCtrlLeft);
const std::u16string CtrlRight = K(kKeyCtrlRight);
// A Ctrl letter has the code of its place in the alphabet: Y is 25, Q is 17.
const std::u16string CtrlY = K(25);
const std::u16string CtrlQ = K(17);
const std::u16string F1 = K(kKeyF1);
const std::u16string F2 = K(kKeyF2);

struct EditCase {
  const char* name;
  std::string entry_text;
  int max_length;
  std::u16string keys;
  std::string text;  // on return
  int cursor;        // when the ending key came
  int exit_code;
  int bells;
};

const EditCase kEditCases[] = {
    {"eighteen letters into seventeen", "", 17, u"ABCDEFGHIJKLMNOPQR" + Enter, "ABCDEFGHIJKLMNOPQ",
     17, FieldNext, 1},
    {"overwrite on an empty field stores nothing", "", 17, Insert + u"abc" + Enter, "", 0,
     FieldNext, 3},
    {"overwrite replaces but never extends", "AB", 17, Insert + End + u"XY" + Enter, "AX", 2,
     FieldNext, 1},
    {"insert into a full field drops its last character", "ABCDEFGHIJKLMNOPQ", 17,
     Home + u"Z" + Enter, "ZABCDEFGHIJKLMNOP", 1, FieldNext, 0},
    {"a one-character field takes one", "", 1, u"mf" + Enter, "m", 1, FieldNext, 1},
    {"backspace at the start does nothing", "SMITH", 17, Backspace + Enter, "SMITH", 0, FieldNext,
     0},
    // End lands on position 4: the length stayed 5, the freed place blank.
    {"backspace in the middle closes the gap and keeps the length", "SMITH", 17,
     Right + Right + Backspace + End + Tab, "SITH", 4, FieldNext, 0},
    {"right arrow stops on the last character", "AB", 17, Right + Right + Right + u"X" + Enter,
     "AXB", 2, FieldNext, 0},
    {"left arrow stops at the start", "AB", 17, Left + u"X" + Enter, "XAB", 1, FieldNext, 0},
    {"esc restores the entry text and insert mode", "JONES", 17,
     u"AB" + Insert + u"X" + Esc + u"Q" + Enter, "QJONES", 1, FieldNext, 0},
    {"end on an empty field stays on the first column", "", 17, End + Enter, "", 0, FieldNext, 0},
    {"trailing blanks are removed", "", 17, u"ANN  " + Enter, "ANN", 5, FieldNext, 0},
    {"control characters and unknown keys sound the tone", "", 17,
     K(1) + K(10) + K(kKeyPageUp) + u"A" + Enter, "A", 1, FieldNext, 3},
    {"delete closes the gap at the cursor", "SMITH", 17, Right + Delete + End + Enter, "SITH", 4,
     FieldNext, 0},
    {"delete past the end does nothing", "", 17, u"AB" + Delete + Enter, "AB", 2, FieldNext, 0},
    {"ctrl-right goes to the start of the next word", "SALT LAKE CITY", 17,
     CtrlRight + CtrlRight + u"X" + Enter, "SALT LAKE XCITY", 11, FieldNext, 0},
    {"ctrl-right after the last word stays", "ANN", 17, CtrlRight + u"X" + Enter, "XANN", 1,
     FieldNext, 0},
    {"ctrl-left goes to the start of the previous word", "SALT LAKE CITY", 17,
     End + CtrlLeft + CtrlLeft + u"X" + Enter, "SALT XLAKE CITY", 6, FieldNext, 0},
    {"ctrl-left at the start stays", "ANN", 17, CtrlLeft + u"X" + Enter, "XANN", 1, FieldNext, 0},
    {"ctrl-y empties the whole field", "SMITH", 17, End + CtrlY + u"J" + Enter, "J", 1, FieldNext,
     0},
    // End goes to the J: no blanks of SMITH are left for it to reach.
    {"ctrl-y leaves no blanks behind", "SMITH", 17, CtrlY + u"J" + End + u"X" + Enter, "XJ", 1,
     FieldNext, 0},
    {"ctrl-q y blanks from the cursor to the end", "SALT LAKE CITY", 17,
     CtrlRight + CtrlQ + u"y" + Enter, "SALT", 5, FieldNext, 0},
    {"ctrl-q capital Y blanks as well", "SALT LAKE", 17, Right + CtrlQ + u"Y" + Enter, "S", 1,
     FieldNext, 0},
    {"the key after ctrl-q is dropped, ending keys too", "ANN", 17,
     CtrlQ + u"x" + CtrlQ + F2 + Enter, "ANN", 0, FieldNext, 0},
    {"shift-tab", "A", 17, K(kKeyShiftTab), "A", 0, FieldPrevious, 0},
    {"up arrow", "A", 17, K(kKeyUp), "A", 0, FieldUp, 0},
    {"down arrow", "A", 17, K(kKeyDown), "A", 0, FieldDown, 0},
    {"F1", "A", 17, F1, "A", 0, FieldSearch, 0},
    {"F2 keeps the text as typed", "A", 17, u"B" + F2, "BA", 1, FieldQuit, 0},
};

class FieldEditorTest : public test::ScriptedScreenTest {};

TEST_F(FieldEditorTest, KeysActAsTheTableSays) {
  for (const EditCase& c : kEditCases) {
    SCOPED_TRACE(c.name);
    const int bells_before = presenter_.Bells();
    for (char16_t key : c.keys) presenter_.Key(key);
    LocateCursor(3, 10);
    std::string text = c.entry_text;
    EXPECT_EQ(EditField(text, FieldRoom{c.max_length, c.max_length}), c.exit_code);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(Screen().cursor_column - 10, c.cursor);
    EXPECT_EQ(presenter_.Bells() - bells_before, c.bells);
    EXPECT_TRUE(ScriptUsedUp());
  }
}

// A tree's names in any script: the keys work on characters, and a text longer than the field
// scrolls sideways with the cursor always inside the field.
TEST_F(FieldEditorTest, AFieldOfAnyCharactersScrollsSideways) {
  const FieldRoom room{60, 17, true};
  presenter_.TypeUtf8("Ólafsdóttir-Zieliński");
  presenter_.Key(kKeyBackspace);
  presenter_.Key(kKeyLeft);
  presenter_.TypeUtf8("ń");
  presenter_.Key(kKeyF2);
  LocateCursor(3, 10);
  std::string text;
  EXPECT_EQ(EditField(text, room), FieldQuit);
  EXPECT_EQ(text, "Ólafsdóttir-Zielińsńk");
  // Scrolled as far as typing at the end took it: going back left needs no scroll.
  EXPECT_EQ(ScreenLines()[2], std::string(9, ' ') + "dóttir-Zielińsńk");
  EXPECT_EQ(Screen().cursor_column, 10 + 15);

  presenter_.Key(kKeyHome);
  presenter_.TypeUtf8("山田");
  presenter_.Key(kKeyEnd);
  presenter_.Key(kKeyEnter);
  LocateCursor(3, 10);
  EXPECT_EQ(EditField(text, room), FieldNext);
  EXPECT_EQ(text, "山田Ólafsdóttir-Zielińsńk");
  EXPECT_EQ(ScreenLines()[2], std::string(9, ' ') + "sdóttir-Zielińsńk");

  presenter_.Key(kKeyRight);
  presenter_.Key(kKeyEnter);
  LocateCursor(3, 10);
  EditField(text, room);
  EXPECT_EQ(ScreenLines()[2], std::string(9, ' ') + "山田Ólafsdóttir-Z") << "no half character";
  EXPECT_EQ(Screen().cursor_column, 12) << "on the second wide character";
}

TEST_F(FieldEditorTest, APafFieldTakesOnlyWhatItsCharacterSetHas) {
  presenter_.TypeUtf8("Dąb");
  presenter_.Key(kKeyEnter);
  LocateCursor(3, 10);
  std::string text;
  EditField(text, FieldRoom{17, 17});
  EXPECT_EQ(text, "D?b");
}

TEST_F(FieldEditorTest, TheFieldOnScreenNeverShowsCharactersTheTextNoLongerHas) {
  presenter_.Type("SMITHSON");
  presenter_.Key(kKeyEsc);
  presenter_.Key(kKeyEnter);
  LocateCursor(3, 10);
  std::string text = "ANN";
  EditField(text, FieldRoom{17, 17});
  EXPECT_EQ(RowText(3).substr(9, 18), "ANN" + std::string(15, ' '));
}

TEST_F(FieldEditorTest, CursorShapeShowsTheModeAndIsOrdinaryAfterwards) {
  presenter_.Key(kKeyInsert);
  LocateCursor(4, 9);
  std::string text;
  EXPECT_THROW(EditField(text, FieldRoom{17, 17}), ScriptExhausted);
  EXPECT_EQ(Screen().cursor_start_line, 1);
  EXPECT_EQ(Screen().cursor_end_line, 7);
  EXPECT_TRUE(Screen().cursor_visible);

  presenter_.Key(kKeyInsert);
  presenter_.Key(kKeyInsert);
  presenter_.Key(kKeyEnter);
  EditField(text, FieldRoom{17, 17});
  EXPECT_EQ(Screen().cursor_start_line, 6);
  EXPECT_EQ(Screen().cursor_end_line, 7);
}

}  // namespace
}  // namespace kr
