#include "ui/message_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/screen_rows.h"
#include "common/headless_presenter.h"
#include "platform/input.h"
#include "platform/text_screen.h"
#include "ui/screen_colours.h"

namespace kr {
namespace {

class MessageLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    while (TakeKey() != 0) {
    }
    SetColours(kNormalFg, kNormalBg);
    ClearScreen();
  }
  HeadlessPresenter presenter_;
  PresenterScope installed_{presenter_};
};

TEST_F(MessageLineTest, TheQuestionsTakeTheirKeysInEitherCase) {
  struct Case {
    std::vector<uint16_t> keys;
    bool yes_or_no;  // WaitForYesOrNo, which passes over every key but Y and N
    bool yes;        // WaitForYes, with the first key only
  };
  const Case cases[] = {
      {{'y'}, true, true},
      {{'Y'}, true, true},
      {{'n'}, false, false},
      {{kKeyEnter, kKeyEsc, kKeyF1, 'x', 'N'}, false, false},
      {{kKeyF1, ' ', 'Y'}, true, false},  // an extended key is no answer, and a no to WaitForYes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    for (uint16_t key : c.keys) presenter_.Key(key);
    EXPECT_EQ(WaitForYesOrNo(), c.yes_or_no);
    EXPECT_TRUE(presenter_.ScriptEmpty());
    // Only the first key is queued again, since WaitForYes decides on a single key. F1 is thus a
    // no here, although the same list ended in a yes above.
    presenter_.Key(c.keys.front());
    EXPECT_EQ(WaitForYes(), c.yes);
  }
}

TEST_F(MessageLineTest, AMessageWaitsThenBlanksWhatItWasToldToInTheNormalColours) {
  // Fills the row so that the extent of the blanking shows. The message covers columns 5 to 15,
  // yet columns 1 to 20 must be blank afterwards and the other 60 untouched.
  PrintAt(kMessageRow, 1, std::string(80, 'x'));
  presenter_.Key('q');
  SayAndWait(kMessageRow, 5, "Hit <Enter>", 20);
  EXPECT_TRUE(presenter_.ScriptEmpty());
  EXPECT_EQ(RowText(kMessageRow), std::string(20, ' ') + std::string(60, 'x'));
  // Column 20 is the last one blanked, so the colours are checked right at the edge.
  EXPECT_EQ(CellAt(kMessageRow, 20).fg, kNormalFg);
  EXPECT_EQ(CellAt(kMessageRow, 20).bg, kNormalBg);
  EXPECT_EQ(Screen().fg, kNormalFg);
  EXPECT_EQ(Screen().bg, kNormalBg);
}

}  // namespace
}  // namespace kr
