#pragma once
// The one menu facility: a framed window of items with a title in its top edge and a hint in
// its bottom edge, chosen by arrows and Enter, a hot character, Esc or a mouse click. It can
// also just draw the window, or draw it and wait for one key.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "support/support_block.h"

namespace kr {

struct MenuWindow {
  // 1: draw, wait for one key, Selection <- its key code; 2: draw and choose an item;
  // any other value: draw only, Selection <- 0.
  int16_t Mode = 0;
  // 0 blanks, 1 single lines, 2 double lines.
  int16_t EdgeType = 0;
  int16_t Top = 0;
  int16_t Left = 0;
  int16_t FrameFg = 0;
  int16_t FrameBg = 0;
  int16_t TextFg = 0;
  int16_t TextBg = 0;
  int16_t HighlightFg = 0;
  int16_t HighlightBg = 0;
  int16_t TitleFg = 0;
  int16_t TitleBg = 0;
  int16_t HintFg = 0;
  int16_t HintBg = 0;
  // Mode 2: on entry the item to highlight first (used when 0 < Selection < item count, else
  // item 1); on return the chosen item, or -1 for Esc.
  int16_t Selection = 0;
};

// Items are numbered from 1 in the order given; the window is as wide as the longest of the
// items, the title and the hint. A window that does not fit the 80 x 25 screen, an edge type
// other than 0-2, no items, or (in mode 2) an item without a character of its own ends the
// program with its message. The cursor is put back where it stood; the colours stay as last
// set, so callers set their own afterwards.
void WindowMenu(MenuWindow& window, std::span<const std::string> items, std::string_view title,
                std::string_view hint, SupportBlock& block);

// One poll of keyboard and mouse, never waiting. Afterwards block holds nothing (ScanOrColumn
// and CharOrRow 0, no button), a key (its scan and character code; the key is removed from the
// keyboard buffer), or a button down (LeftButton and/or RightButton, the pointer's column and
// row from 1; a waiting key stays in the buffer).
void ReadInputEvent(SupportBlock& block);

}  // namespace kr
