#pragma once
// The presenter for a real terminal, through ncursesw: the virtual screen in the top-left
// 80 x 25 cells, keys as PC key codes, mouse presses and releases in text cells.
#include <memory>

#include "platform/presenter.h"

namespace kr {

struct TerminalState;  // the curses side, kept out of this header

class TerminalPresenter : public Presenter {
 public:
  // Takes over the terminal. nullptr, after a message on standard error, when standard input
  // or output is not a terminal or curses cannot start. The terminal is given back by the
  // destructor, and by EndProgram and FailProgram (which Ctrl-C and SIGTERM lead to) when the
  // program ends without returning.
  static std::unique_ptr<TerminalPresenter> Start();
  ~TerminalPresenter() override;
  TerminalPresenter(const TerminalPresenter&) = delete;
  TerminalPresenter& operator=(const TerminalPresenter&) = delete;

  // Draws only the cells that changed since the last draw. Unforced draws (output during a
  // report) come at most every 30 ms; one held back is drawn by the next Poll or wait.
  void Show(const VirtualScreen& screen, bool force) override;
  InputEvent Poll() override;
  // Returns when input arrived or after at most 50 ms, so that an interrupt is noticed.
  void WaitForInput() override;
  void Bell() override;
  int MouseButtons() override;

 private:
  explicit TerminalPresenter(std::unique_ptr<TerminalState> state);
  void Restore();

  std::unique_ptr<TerminalState> state_;
};

}  // namespace kr
