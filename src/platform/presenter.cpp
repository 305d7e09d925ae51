#include "platform/presenter.h"

#include "platform/headless_presenter.h"

namespace kr {
namespace {

HeadlessPresenter& DefaultPresenter() {
  static HeadlessPresenter presenter;
  return presenter;
}

Presenter* g_presenter = nullptr;

}  // namespace

Presenter& CurrentPresenter() { return g_presenter ? *g_presenter : DefaultPresenter(); }

void SetPresenter(Presenter* presenter) { g_presenter = presenter; }

}  // namespace kr
