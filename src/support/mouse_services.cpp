#include "support/mouse_services.h"

#include <cstdint>

#include "platform/input.h"
#include "platform/presenter.h"

namespace kr {
namespace {

constexpr int16_t kCtrlBreakScanCode = 70;
constexpr int16_t kExtendedKeyPrefix = 224;

struct MouseLibraryState {
  // The mouse belongs to the terminal: a presenter started later is another terminal, whose
  // mouse is detected anew.
  uint64_t detected_with = 0;
  int buttons = 0;  // 0 while no mouse is known
  bool pointer_shown = false;
  SupportBlock confinement;  // only the Region fields count
};

MouseLibraryState g_mouse_library;

bool MouseKnown() {
  return g_mouse_library.buttons > 0 && g_mouse_library.detected_with == CurrentPresenter().serial();
}

// A terminal cannot hold its pointer inside a rectangle the way the mouse driver did, so a
// press outside the confinement is one the pointer could not have made and is not reported.
bool InsideConfinement(const MouseState& mouse) {
  const SupportBlock& region = g_mouse_library.confinement;
  return mouse.row >= region.RegionTop && mouse.row <= region.RegionBottom &&
         mouse.column >= region.RegionLeft && mouse.column <= region.RegionRight;
}

}  // namespace

int MouseDetect() {
  if (MouseKnown()) return g_mouse_library.buttons;
  g_mouse_library = MouseLibraryState{};
  g_mouse_library.detected_with = CurrentPresenter().serial();
  const int reported = CurrentPresenter().MouseButtons();
  if (reported == 0) return 0;
  // The counts a reset of the driver answered with: 0FFFFh and 2 both mean two buttons.
  if (reported == -1 || reported == 2) {
    g_mouse_library.buttons = 2;
  } else if (reported == 3) {
    g_mouse_library.buttons = 3;
  } else {
    g_mouse_library.buttons = 1;
  }
  g_mouse_library.confinement = SupportBlock{};
  return g_mouse_library.buttons;
}

void MouseShow() {
  if (MouseKnown()) g_mouse_library.pointer_shown = true;
}

void MouseHide() {
  if (MouseKnown()) g_mouse_library.pointer_shown = false;
}

void MouseConfine(const SupportBlock& block) {
  if (!MouseKnown()) return;
  SupportBlock& region = g_mouse_library.confinement;
  region.RegionTop = block.RegionTop;
  region.RegionLeft = block.RegionLeft;
  region.RegionBottom = block.RegionBottom;
  region.RegionRight = block.RegionRight;
}

int MousePoll(SupportBlock& block) {
  block.ShiftState = 0;
  block.ScanOrColumn = 0;
  block.CharOrRow = 0;
  block.LeftButton = 0;
  block.RightButton = 0;
  if (KeyWaiting()) {
    const uint16_t code = PeekKey();
    block.ScanOrColumn = static_cast<int16_t>(code >> 8);
    block.CharOrRow = static_cast<int16_t>(code & 0xFF);
    // 224 is the prefix of the grey keys only when a scan code comes with it; alone it is the
    // character 224, and turned into 0 it would read as no key at all, so that nobody ever
    // took it from the buffer and the keyboard stayed blocked. Ctrl-Break (0, 0) gets a scan
    // code for the same reason.
    if (block.CharOrRow == kExtendedKeyPrefix && block.ScanOrColumn != 0) block.CharOrRow = 0;
    if (code == 0) block.ScanOrColumn = kCtrlBreakScanCode;
    block.ShiftState = PeekShiftState();
  } else if (MouseKnown()) {
    const MouseState mouse = LastMouseState();
    if (InsideConfinement(mouse)) {
      if (mouse.left_down) block.LeftButton = 1;
      if (mouse.right_down) block.RightButton = 2;
    }
    if (block.LeftButton != 0 || block.RightButton != 0) {
      block.ScanOrColumn = static_cast<int16_t>(mouse.column);
      block.CharOrRow = static_cast<int16_t>(mouse.row);
    }
  }
  if (block.LeftButton != 0 || block.RightButton != 0) return 1;
  if (block.ScanOrColumn != 0 || block.CharOrRow != 0) return 2;
  return 0;
}

bool MousePointerShown() { return MouseKnown() && g_mouse_library.pointer_shown; }

}  // namespace kr
