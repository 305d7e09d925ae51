#pragma once
// Scripted screens for the search tests: a presenter that hands the program one key per wait and
// notes what the screen showed at that moment, so that a whole dialogue can be checked after it
// has run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/screen_rows.h"
#include "common/headless_presenter.h"
#include "platform/input.h"
#include "platform/text_screen.h"

namespace kr::test {

// What the user saw when the program asked for a key.
struct KeyMoment {
  std::string message_row;  // row 23, trailing blanks removed
  int cursor_row;
  int cursor_column;
};

class KeyByKeyPresenter : public HeadlessPresenter {
 public:
  InputEvent Poll() override {
    // Giving nothing every other time keeps the program from taking the whole script at once.
    if (gave_key_) {
      gave_key_ = false;
      return {};
    }
    InputEvent event = HeadlessPresenter::Poll();
    if (event.kind != InputEvent::Kind::None) {
      std::string row = RowText(23);
      row.erase(row.find_last_not_of(' ') + 1);
      moments_.push_back({row, Screen().cursor_row, Screen().cursor_column});
      gave_key_ = true;
    }
    return event;
  }
  const std::vector<KeyMoment>& moments() const { return moments_; }

 private:
  bool gave_key_ = false;
  std::vector<KeyMoment> moments_;
};

class ScriptedScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetColours(7, 1);
    ClearScreen();
  }
  void TearDown() override {
    // Keys the program did not take must not leak into the next test.
    while (TakeKey() != 0) {
    }
  }
  // Every scripted key was used.
  bool ScriptUsedUp() { return presenter_.ScriptEmpty() && !KeyWaiting(); }

  KeyByKeyPresenter presenter_;
  PresenterScope installed_{presenter_};
};

}  // namespace kr::test
