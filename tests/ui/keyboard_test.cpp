#include "ui/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/screen_rows.h"
#include "common/headless_presenter.h"
#include "platform/input.h"
#include "platform/text_screen.h"

namespace kr {
namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    while (TakeKey() != 0) {
    }
    SetColours(7, 1);
    ClearScreen();
  }
  HeadlessPresenter presenter_;
  PresenterScope installed_{presenter_};
};

TEST_F(KeyboardTest, ReadCodeDigitsGivesNothingOrThreeDigits) {
  struct Case {
    std::vector<uint16_t> keys;
    std::string digits;
    std::string echoed;
    int bells;
  };
  // In the last case the letter, Backspace, Esc, F1 and the minus sign ring once each, which makes
  // 5 bells, and 42 is padded to "042" in the result but not in the echo.
  const Case cases[] = {
      {{'7', kKeyEnter}, "007", "7", 0},
      {{'2', '5', '5'}, "255", "255", 0},  // the third digit ends the entry without Enter
      {{kKeyEnter}, "", "", 0},
      {{'a', kKeyBackspace, kKeyEsc, kKeyF1, '-', '4', '2', kKeyEnter}, "042", "42", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("digits " + c.digits);
    ClearScreen();
    LocateCursor(12, 40);
    for (uint16_t key : c.keys) presenter_.Key(key);
    // The count runs on from case to case, so only the difference belongs to this one.
    const int bells_before = presenter_.Bells();
    // Old content must be replaced, also when Enter alone gives an empty result.
    std::string digits = "junk";
    ReadCodeDigits(digits);
    EXPECT_EQ(digits, c.digits);
    // Column 40 is index 39 of the row. The fourth cell must stay blank, as no more than three
    // digits are echoed.
    EXPECT_EQ(RowText(12).substr(39, 4), c.echoed + std::string(4 - c.echoed.size(), ' '));
    EXPECT_EQ(presenter_.Bells() - bells_before, c.bells);
    EXPECT_TRUE(presenter_.ScriptEmpty());
  }
}

TEST_F(KeyboardTest, AFourthDigitIsLeftForTheNextReader) {
  presenter_.Type("1234");
  std::string digits;
  ReadCodeDigits(digits);
  EXPECT_EQ(digits, "123");
  EXPECT_EQ(WaitKey(), '4');
}

TEST_F(KeyboardTest, WaitKeyGivesCodesAsTyped) {
  for (uint16_t key : {uint16_t{'a'}, uint16_t{'A'}, kKeyF2, kKeyEnter, kKeyEsc}) {
    presenter_.Key(key);
    EXPECT_EQ(WaitKey(), key);
  }
}

TEST_F(KeyboardTest, PollKeyWithNothingWaitingAnswersZeroAtOnce) {
  EXPECT_EQ(PollKey(), 0);
  EXPECT_EQ(presenter_.Bells(), 0);
  EXPECT_EQ(ScreenLines()[0], "");
  presenter_.Key(kKeyDown);
  // The Down key is 80 * 256, a scan code in the high byte and no character in the low one.
  EXPECT_EQ(PollKey(), 20480);
  EXPECT_EQ(PollKey(), 0);
}

}  // namespace
}  // namespace kr
