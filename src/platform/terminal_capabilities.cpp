#include "platform/terminal_capabilities.h"

#include <curses.h>
#include <term.h>

namespace kr {
namespace {

// Styles of the "Ss" capability (the DEC cursor-style control).
constexpr int kDefaultCursorStyle = 0;
constexpr int kBlockCursorStyle = 2;
constexpr int kUnderlineCursorStyle = 4;

const char* Capability(const char* name) {
  char* value = tigetstr(name);
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

}  // namespace

bool TerminalCanShowMenus() {
  int problem = 0;
  if (setupterm(nullptr, 1, &problem) != OK) return false;
  const bool can_place_cursor = Capability("cup") != nullptr;
  del_curterm(cur_term);
  return can_place_cursor;
}

void ShapeTerminalCursor(bool block) {
  if (const char* style = Capability("Ss")) {
    putp(tiparm(style, block ? kBlockCursorStyle : kUnderlineCursorStyle));
  }
}

void ResetTerminalCursorShape() {
  if (const char* reset = Capability("Se")) {
    putp(reset);
  } else if (const char* style = Capability("Ss")) {
    putp(tiparm(style, kDefaultCursorStyle));
  }
}

}  // namespace kr
