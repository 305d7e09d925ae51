#pragma once
// The one virtual interface of the system: what shows the virtual screen and supplies input.
// The terminal presenter draws with ncursesw; the unattended one serves the command-line mode,
// and the tests bring presenters of their own.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/text_screen.h"

namespace kr {

struct InputEvent {
  enum class Kind { None, Key, Mouse };
  Kind kind = Kind::None;
  uint16_t key_code = 0;  // character code, or scan code x 256
  // The character typed, beyond the PC set too (key_code then holds "?"); 0 for other keys.
  char32_t character = 0;
  uint8_t shift_state = 0;
  // Mouse: the new button state and the pointer cell (from 1).
  bool left_down = false;
  bool right_down = false;
  int row = 1;
  int column = 1;
  // Mouse: notches of the wheel, negative when turned up (away from the user); the buttons are
  // then as they were.
  int wheel = 0;
};

class Presenter {
 public:
  Presenter();
  virtual ~Presenter() = default;
  // Tells presenters apart over a run, where an address may be taken again by a later one: what
  // was learnt of one terminal (its mouse) is not taken for another's.
  uint64_t serial() const { return serial_; }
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

 private:
  uint64_t serial_;
};

// The presenter in use. Until a run installs one, an unattended one: nothing is shown, and a
// wait for a key is answered at once.
Presenter& CurrentPresenter();

// Installs a presenter for the life of the scope and puts back the one installed before, so that
// a presenter is never left installed after it is gone, whichever way the scope is left.
class PresenterScope {
 public:
  explicit PresenterScope(Presenter& presenter);
  ~PresenterScope();
  PresenterScope(const PresenterScope&) = delete;
  PresenterScope& operator=(const PresenterScope&) = delete;

 private:
  Presenter* previous_;
};

// Who is at the keyboard. Terminal: a person, with the menus drawn by ncursesw. Unattended:
// nobody, for reports from the command line; once stop_reports gives true, a report stops at its
// next stop test.
enum class PresenterKind { Terminal, Unattended };

// The one place a run's presenter is chosen and made. Null, after a message on standard error,
// when the terminal cannot be started.
std::unique_ptr<Presenter> StartPresenter(PresenterKind kind,
                                          std::function<bool()> stop_reports = {});

}  // namespace kr
