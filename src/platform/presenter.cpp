/*
 * Keeps one global pointer to the presenter in use, which scopes set and restore, and makes the
 * presenter for a run; the pointer owns nothing, so a presenter must outlive its scope.
 */
#include "platform/presenter.h"

#include "platform/headless_presenter.h"
#include "platform/terminal_presenter.h"
#include "platform/unattended_presenter.h"

namespace kr {
namespace {

HeadlessPresenter& DefaultPresenter() {
  static HeadlessPresenter presenter;
  return presenter;
}

Presenter* g_presenter = nullptr;

}  // namespace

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
