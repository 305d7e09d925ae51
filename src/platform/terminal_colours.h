#pragma once
// The 16 colours of the PC text screen on a terminal. The PC numbers its colours blue-first
// (1 blue, 4 red); terminals number them red-first (1 red, 4 blue), so every colour passes
// through one table.
namespace kr {

struct TerminalColours {
  int fg = 7;  // terminal colour numbers: 0-7, or 0-15 where the terminal has 16
  int bg = 0;
  bool bold = false;     // stands in for a bright foreground on an 8-colour terminal
  bool reverse = false;  // stands in for a light background on a terminal without colour
};

// pc_fg and pc_bg are 0-15; colour_count is what the terminal offers (0 for none, 8, 16 or
// more).
TerminalColours TerminalColoursOf(int pc_fg, int pc_bg, int colour_count);

}  // namespace kr
