#include "support/mouse_services.h"

#include <gtest/gtest.h>

#include "common/headless_presenter.h"
#include "platform/input.h"

namespace kr {
namespace {

class MouseServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    while (TakeKey() != 0) {
    }
  }
  void DetectMouse() {
    presenter_.SetMouseButtons(2);
    ASSERT_EQ(MouseDetect(), 2);
  }
  HeadlessPresenter presenter_;
  PresenterScope installed_{presenter_};
  SupportBlock block_;
};

TEST_F(MouseServicesTest, ButtonCountsAsTheDriverReportsThemAndKeptOnceFound) {
  struct Case {
    int reported;
    int expected;
  };
  for (Case c : {Case{0, 0}, Case{-1, 2}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{5, 1}}) {
    // Each another terminal, whose mouse is detected anew.
    HeadlessPresenter terminal;
    const PresenterScope installed(terminal);
    terminal.SetMouseButtons(c.reported);
    EXPECT_EQ(MouseDetect(), c.expected) << "reported " << c.reported;
  }
  presenter_.SetMouseButtons(2);
  ASSERT_EQ(MouseDetect(), 2);
  presenter_.SetMouseButtons(0);
  EXPECT_EQ(MouseDetect(), 2) << "a mouse once found stays found";
}

TEST_F(MouseServicesTest, WithoutAMouseTheMouseCallsDoNothingAndOnlyKeysAreSeen) {
  presenter_.SetMouseButtons(0);
  EXPECT_EQ(MouseDetect(), 0);
  MouseShow();
  EXPECT_FALSE(MousePointerShown());
  presenter_.Click(5, 10);
  EXPECT_EQ(MousePoll(block_), 0);
  EXPECT_EQ(block_.LeftButton, 0);
  EXPECT_EQ(block_.ScanOrColumn, 0);
}

TEST_F(MouseServicesTest, SeveralShowsAreUndoneByOneHide) {
  DetectMouse();
  MouseShow();
  MouseShow();
  EXPECT_TRUE(MousePointerShown());
  MouseHide();
  EXPECT_FALSE(MousePointerShown());
}

TEST_F(MouseServicesTest, AWaitingKeyIsReportedAndLeftInTheBuffer) {
  struct Case {
    uint16_t code;
    int16_t scan;
    int16_t character;
  };
  // An ordinary key has no scan code here; the character 224 stays a character when no scan
  // code marks it as the prefix of a grey key, and Ctrl-Break (0) gets scan code 70.
  for (Case c : {Case{'a', 0, 'a'}, Case{kKeyUp, 72, 0}, Case{kKeyF2, 60, 0},
                 Case{static_cast<uint16_t>(72 * 256 + 224), 72, 0}, Case{224, 0, 224},
                 Case{0, 70, 0}}) {
    presenter_.Key(c.code);
    // Set beforehand so that the 0 checked below must have been written by the poll.
    block_.LeftButton = 1;
    EXPECT_EQ(MousePoll(block_), 2) << "key code " << c.code;
    EXPECT_EQ(block_.ScanOrColumn, c.scan) << "key code " << c.code;
    EXPECT_EQ(block_.CharOrRow, c.character) << "key code " << c.code;
    EXPECT_EQ(block_.LeftButton, 0);
    // TakeKey also gives 0 for an empty buffer, so with key code 0 only this check proves that the
    // key is still there.
    ASSERT_TRUE(KeyWaiting());
    EXPECT_EQ(TakeKey(), c.code);
  }
  EXPECT_EQ(MousePoll(block_), 0);
  EXPECT_EQ(block_.ScanOrColumn, 0);
  EXPECT_EQ(block_.CharOrRow, 0);
}

TEST_F(MouseServicesTest, APressIsSeenBeforeItsReleaseAtThePointersCell) {
  DetectMouse();
  presenter_.Click(5, 10);
  presenter_.Type("x");
  EXPECT_EQ(MousePoll(block_), 1);
  EXPECT_EQ(block_.LeftButton, 1);
  EXPECT_EQ(block_.RightButton, 0);
  EXPECT_EQ(block_.ScanOrColumn, 10);
  EXPECT_EQ(block_.CharOrRow, 5);
  EXPECT_EQ(MousePoll(block_), 0) << "the release";
  EXPECT_EQ(MousePoll(block_), 2) << "the key typed after the click";
  EXPECT_EQ(block_.CharOrRow, 'x');
}

TEST_F(MouseServicesTest, APressOutsideTheConfinementIsNotReported) {
  DetectMouse();
  block_.RegionTop = 9;
  block_.RegionLeft = 21;
  block_.RegionBottom = 13;
  block_.RegionRight = 56;
  MouseConfine(block_);
  presenter_.Click(8, 30);
  EXPECT_EQ(MousePoll(block_), 0);
  // Leaves a poll for the release of the first click, so that the next one meets the new press.
  MousePoll(block_);
  // The top left corner of the region itself, which shows that its bounds are inclusive; row 8
  // above was one row outside.
  presenter_.Click(9, 21);
  EXPECT_EQ(MousePoll(block_), 1);
}

}  // namespace
}  // namespace kr
