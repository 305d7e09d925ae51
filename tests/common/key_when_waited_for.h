#pragma once
// A presenter that answers every wait for a key with Enter, and only a wait: a poll at a report's
// stop test finds nothing, so every report runs to its end, and a message's "Hit <Enter>" never
// hangs a test. OnWait lets a test look at the screen of that moment.
#include "platform/input.h"
#include "platform/presenter.h"

namespace kr::test {

class KeyWhenWaitedFor : public Presenter {
 public:
  void Show(const VirtualScreen&, bool) override {}
  InputEvent Poll() override {
    if (!waiting_) return {};
    waiting_ = false;
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.key_code = kKeyEnter;
    return event;
  }
  void WaitForInput() override {
    waiting_ = true;
    ++waits_;
    OnWait();
  }
  void Bell() override {}
  int MouseButtons() override { return 0; }
  int Waits() const { return waits_; }

 protected:
  virtual void OnWait() {}

 private:
  bool waiting_ = false;
  int waits_ = 0;
};

}  // namespace kr::test
