#pragma once
// The presenter of a run with nobody at the keyboard (reports from the command line): the screen
// is not shown, no key ever stops a report, and a wait for a key (a message's "Hit <Enter>") is
// answered with Enter at once, so a script never hangs.
#include <functional>
#include <utility>

#include "platform/presenter.h"

namespace kr {

class UnattendedPresenter : public Presenter {
 public:
  // Once stop_reports gives true, a look at the keyboard finds a key, so that a report stops at
  // its next stop test and still removes its work files.
  explicit UnattendedPresenter(std::function<bool()> stop_reports)
      : stop_reports_(std::move(stop_reports)) {}

  void Show(const VirtualScreen&, bool) override {}
  // One key per look at the keyboard at most: whoever reads the keyboard takes keys until none
  // is left.
  InputEvent Poll() override;
  void WaitForInput() override { ++answers_; }
  void Bell() override {}
  int MouseButtons() override { return 0; }
  bool ShowsScreen() const override { return false; }

 private:
  std::function<bool()> stop_reports_;
  int answers_ = 0;
  bool stop_delivered_ = false;
};

}  // namespace kr
