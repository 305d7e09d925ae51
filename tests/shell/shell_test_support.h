#pragma once
// Scripted keyboard and screen checks for the shell's tests.
#include <deque>
#include <functional>
#include <string>

#include "common/headless_presenter.h"

namespace kr::test {

// The headless presenter with steps: each time the program waits and the script is empty, the
// next step runs, so that a test checks the screen of that moment and types what comes next.
class SteppedPresenter : public HeadlessPresenter {
 public:
  void WaitForInput() override;
  void AtWait(std::function<void()> step) { steps_.push_back(std::move(step)); }
  bool StepsLeft() const { return !steps_.empty(); }

 private:
  std::deque<std::function<void()>> steps_;
};

// A stepped presenter in use for the life of the object; keys or steps left over fail the test.
class ScriptedScreen {
 public:
  ScriptedScreen();
  ~ScriptedScreen();
  ScriptedScreen(const ScriptedScreen&) = delete;
  ScriptedScreen& operator=(const ScriptedScreen&) = delete;
  SteppedPresenter& keys() { return presenter_; }
  void AtWait(std::function<void()> step) { presenter_.AtWait(std::move(step)); }

 private:
  SteppedPresenter presenter_;
  PresenterScope installed_{presenter_};
};

// Runs action to its end, or until it waits for a key the script does not hold; true when it
// was left waiting, so that the screen of that moment can be checked.
bool RunUntilWaiting(const std::function<void()>& action);

// Compares the screen text with the golden file tests/shell/golden/<name>.txt.
void ExpectGoldenScreen(const std::string& name);

// Row text as UTF-8, trailing blanks removed.
std::string ScreenRow(int row);
// length cells of row from column on, as UTF-8, blanks kept.
std::string ScreenSlice(int row, int column, int length);

// A small family written by the PAF writer into host_directory (created when missing):
// 1 John Smith and 2 Mary Jones, married, with 3 Ann Smith and 4 Tom Smith.
void WriteFamilyDatabase(const std::string& host_directory);

}  // namespace kr::test
