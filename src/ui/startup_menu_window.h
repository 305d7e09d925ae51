#pragma once
// The one menu window of the shell and the hint on its bottom edge, shared by every menu of the
// run; each menu sets only Top, Left and Selection.
#include <string>

#include "ui/window_menu.h"

namespace kr {

inline MenuWindow StartupMenuWindow() {
  MenuWindow window;
  window.Mode = 2;
  window.EdgeType = 2;
  window.Top = 8;
  window.Left = 25;
  window.FrameFg = 14;
  window.FrameBg = 7;
  window.TextFg = 0;
  window.TextBg = 7;
  window.HighlightFg = 15;
  window.HighlightBg = 0;
  window.TitleFg = 14;
  window.TitleBg = 7;
  window.HintFg = 14;
  window.HintBg = 7;
  window.Selection = 1;
  return window;
}

// " <Character> ", the up and down arrows, "or " and the Enter-key symbol (code page 437).
inline const std::string kMenuHint = " <Character> \x18 \x19 or \x11\xC4\xD9";

}  // namespace kr
