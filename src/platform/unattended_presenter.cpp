/*
 * Gives one Enter for each wait still owed; after that, while a stop is requested, every second
 * look finds an Enter.
 */
#include "platform/unattended_presenter.h"

#include "platform/input.h"

namespace kr {

InputEvent UnattendedPresenter::Poll() {
  if (answers_ > 0) {
    --answers_;
  } else if (!stop_reports_ || !stop_reports_() || stop_delivered_) {
    stop_delivered_ = false;
    return {};
  } else {
    stop_delivered_ = true;
  }
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.key_code = kKeyEnter;
  return event;
}

}  // namespace kr
