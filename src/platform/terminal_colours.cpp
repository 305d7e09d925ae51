#include "platform/terminal_colours.h"

#include <array>

namespace kr {
namespace {

// Terminal colour number of each PC colour 0-7: black, blue, green, cyan, red, magenta,
// brown (the terminal's yellow), light grey (its white).
constexpr std::array<int, 8> kTerminalColourOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// How light each PC colour looks, for terminals that can only swap foreground and background.
constexpr std::array<int, 16> kLightness = {0, 1, 3, 4, 2, 2, 4, 9, 5, 6, 8, 9, 7, 8, 12, 15};

}  // namespace

TerminalColours TerminalColoursOf(int pc_fg, int pc_bg, int colour_count) {
  pc_fg &= 15;
  pc_bg &= 15;
  TerminalColours colours;
  if (colour_count < 8) {
    colours.bold = pc_fg >= 8;
    colours.reverse = kLightness[pc_bg] > kLightness[pc_fg];
    return colours;
  }
  const bool sixteen = colour_count >= 16;
  colours.fg = kTerminalColourOfPc[pc_fg & 7] + (sixteen && pc_fg >= 8 ? 8 : 0);
  colours.bg = kTerminalColourOfPc[pc_bg & 7] + (sixteen && pc_bg >= 8 ? 8 : 0);
  colours.bold = !sixteen && pc_fg >= 8;
  return colours;
}

}  // namespace kr
