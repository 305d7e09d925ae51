#pragma once
// The presenter of the tests: keys come from a script; a wait on
// an empty script fails loudly instead of hanging.
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/presenter.h"

namespace kr {

// Thrown when the program waits for input that the script does not hold.
struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class HeadlessPresenter : public Presenter {
 public:
  void Show(const VirtualScreen&, bool) override {}
  InputEvent Poll() override;
  void WaitForInput() override;
  void Bell() override { ++bells_; }
  int MouseButtons() override { return mouse_buttons_; }

  // Each character of text as one key (CP437 bytes).
  void Type(std::string_view text);
  // Each character of UTF-8 text as the terminal gives it: its PC key and the character; a
  // control code ("\r") as its key.
  void TypeUtf8(std::string_view text);
  void Key(uint16_t code, char32_t character = 0);
  // A press and release of the primary button at the cell.
  void Click(int row, int column);
  // Turns of the mouse wheel at the cell, negative up.
  void Wheel(int notches, int row = 1, int column = 1);
  void SetMouseButtons(int buttons) { mouse_buttons_ = buttons; }
  bool ScriptEmpty() const { return events_.empty(); }
  int Bells() const { return bells_; }

 private:
  std::deque<InputEvent> events_;
  int mouse_buttons_ = 0;
  int bells_ = 0;
};

// The whole screen as 25 UTF-8 lines, trailing blanks removed.
std::vector<std::string> ScreenLines();
std::string ScreenText();

}  // namespace kr
