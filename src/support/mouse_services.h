#pragma once
// The mouse, and one combined look at keyboard and mouse, over the platform's input. Until a
// mouse has been detected every operation behaves as if there were none: the mouse calls do
// nothing and a poll reports keys only.
#include "support/support_block.h"

namespace kr {

// The number of mouse buttons (1, 2 or 3), or 0 when there is no mouse. Once a mouse is found
// later calls give the same count without asking again.
int MouseDetect();
// Showing is not counted: several shows are undone by one hide.
void MouseShow();
void MouseHide();
// Keeps the pointer to the cells RegionTop..RegionBottom, RegionLeft..RegionRight of block.
void MouseConfine(const SupportBlock& block);
// Never waits and never removes a key. Clears ShiftState, LeftButton and RightButton, then
// fills ScanOrColumn and CharOrRow with the waiting key's scan and character code (the prefix
// 224 of an extended key turned into 0), or, when no key waits and a button is down, with the
// pointer's column and row. Returns 1 when a button is down, 2 when a key is waiting, 0
// otherwise.
int MousePoll(SupportBlock& block);

bool MousePointerShown();

}  // namespace kr
