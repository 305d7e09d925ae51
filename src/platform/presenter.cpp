#include "platform/presenter.h"

#include "platform/terminal_presenter.h"
#include "platform/unattended_presenter.h"

namespace kr {
namespace {

// Until a presenter is started nobody is at the keyboard: nothing is shown, and a wait for a key
// is answered at once, so that no code path can hang on a screen nobody sees.
Presenter& DefaultPresenter() {
  static UnattendedPresenter presenter([] { return false; });
  return presenter;
}

Presenter* g_presenter = nullptr;
uint64_t g_presenters_made = 0;

}  // namespace

Presenter::Presenter() : serial_(++g_presenters_made) {}

Presenter& CurrentPresenter() { return g_presenter ? *g_presenter : DefaultPresenter(); }

// Nested scopes must end in reverse order, since each puts back the pointer it saved.
PresenterScope::PresenterScope(Presenter& presenter) : previous_(g_presenter) {
  g_presenter = &presenter;
}

PresenterScope::~PresenterScope() { g_presenter = previous_; }

std::unique_ptr<Presenter> StartPresenter(PresenterKind kind,
                                          std::function<bool()> stop_reports) {
  switch (kind) {
    case PresenterKind::Terminal:
      return TerminalPresenter::Start();
    case PresenterKind::Unattended:
      return std::make_unique<UnattendedPresenter>(std::move(stop_reports));
  }
  return nullptr;
}

}  // namespace kr
