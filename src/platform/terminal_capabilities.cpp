#include "platform/terminal_capabilities.h"

#include <curses.h>
#include <term.h>

#include <cstdio>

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

// putp goes through standard output's buffer, which curses never flushes: without the flush the
// shape reached the terminal only when the program ended. Curses has written everything of its
// own by then (it flushes at every refresh), so the sequence cannot land inside one of its own.
void ShapeTerminalCursor(bool block) {
  if (const char* style = Capability("Ss")) {
    putp(tiparm(style, block ? kBlockCursorStyle : kUnderlineCursorStyle));
    std::fflush(stdout);
  }
}

// Style 0 is the shape the user set up for the terminal. The "Se" of many terminal descriptions
// (xterm's and tmux's among them) asks for a steady block instead, which the user would keep
// after the program ends; it serves only a terminal that cannot be given style 0.
void ResetTerminalCursorShape() {
  if (const char* style = Capability("Ss")) {
    putp(tiparm(style, kDefaultCursorStyle));
  } else if (const char* reset = Capability("Se")) {
    putp(reset);
  }
  std::fflush(stdout);
}

}  // namespace kr
