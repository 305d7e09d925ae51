/*
 * Runs a table of PC colour pairs through the conversion to terminal colours and compares
 * foreground, background, bold and reverse one by one. The colour count of the terminal decides
 * how brightness is shown: as a colour above 7, as bold, or not at all for a background.
 */
#include "platform/terminal_colours.h"

#include <gtest/gtest.h>

namespace kr {
namespace {

struct ColourCase {
  const char* name;
  int pc_fg;
  int pc_bg;
  int colour_count;
  TerminalColours expected;
};

// Red and blue swap their bits while 8 stays the brightness bit: PC 14 is 8 + 6, 6 becomes 3, and
// the result is 11 on 16 colours or bold 3 on 8.
TEST(TerminalColours, PcColoursMapToTerminalColours) {
  const ColourCase cases[] = {
      {"normal text, white on blue", 7, 1, 16, {7, 4, false, false}},
      {"messages, yellow on red", 14, 4, 16, {11, 1, false, false}},
      {"messages on 8 colours: bold brown", 14, 4, 8, {3, 1, true, false}},
      {"title screen, yellow on green", 14, 2, 256, {11, 2, false, false}},
      {"cyan and brown swap places", 3, 6, 16, {6, 3, false, false}},
      {"magenta stays", 5, 0, 16, {5, 0, false, false}},
      {"bright background on 16", 8, 9, 16, {8, 12, false, false}},
      {"bright background on 8 loses brightness", 8, 9, 8, {0, 4, true, false}},
      {"light blue on 8 colours", 9, 0, 8, {4, 0, true, false}},
      {"colours above 15 wrap", 16 + 7, 16 + 1, 16, {7, 4, false, false}},
      {"no colour: dark on light reverses", 0, 7, 0, {7, 0, false, true}},
      {"no colour: bright on dark is bold", 15, 1, 0, {7, 0, true, false}},
  };
  for (const auto& c : cases) {
    const TerminalColours got = TerminalColoursOf(c.pc_fg, c.pc_bg, c.colour_count);
    EXPECT_EQ(got.fg, c.expected.fg) << c.name;
    EXPECT_EQ(got.bg, c.expected.bg) << c.name;
    EXPECT_EQ(got.bold, c.expected.bold) << c.name;
    EXPECT_EQ(got.reverse, c.expected.reverse) << c.name;
  }
}

}  // namespace
}  // namespace kr
