#pragma once
// The one virtual interface of the system: what shows the virtual screen and supplies input.
// The terminal presenter draws with ncursesw; the headless one serves tests and the
// command-line mode.
#include <cstdint>

#include "platform/text_screen.h"

namespace kr {

struct InputEvent {
  enum class Kind { None, Key, Mouse };
  Kind kind = Kind::None;
  uint16_t key_code = 0;  // character code, or scan code x 256
  uint8_t shift_state = 0;
  // Mouse: the new button state and the pointer cell (from 1).
  bool left_down = false;
  bool right_down = false;
  int row = 1;
  int column = 1;
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Draws the screen. force is false for output during a report, which a presenter may
  // throttle; it is true before every wait for input.
  virtual void Show(const VirtualScreen& screen, bool force) = 0;
  // The next input event, without waiting; Kind::None when there is none.
  virtual InputEvent Poll() = 0;
  // Blocks until input may be there. A presenter that can never get more input (a test whose
  // script ran out) must not return: it reports the failure and ends the test.
  virtual void WaitForInput() = 0;
  virtual void Bell() = 0;
  // Mouse buttons, 0 without a mouse.
  virtual int MouseButtons() = 0;
  // False for a presenter that never shows the screen: the screen is then not drawn at all.
  virtual bool ShowsScreen() const { return true; }
};

// The presenter in use; the platform starts with a headless one that has no input.
Presenter& CurrentPresenter();
void SetPresenter(Presenter* presenter);

}  // namespace kr
