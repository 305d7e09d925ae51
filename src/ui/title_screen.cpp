/*
 * Fills the screen with shading down to a blank last row, then lays a fixed table of texts over
 * it. The order matters, since shading painted later would cover the texts.
 */
#include "ui/title_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/text_screen.h"
#include "ui/screen_colours.h"

namespace kr {
namespace {

constexpr char kDenseShade = static_cast<char>(178);

struct PlacedText {
  int row;
  int column;
  std::string_view text;
};

// Nothing computes the columns, so a text of another length needs a new one to keep its place. The
// blanks at the ends of the first four are printed too, as a coloured margin against the shading.
constexpr std::array<PlacedText, 7> kTitleTexts{{
    {3, 33, " * Kindrex * "},
    {4, 31, " *     for     * "},
    {5, 25, " Personal Ancestral File (tm) "},
    {6, 31, " * Version 2.1 * "},
    {20, 12, "Personal Ancestral File and PAF are registered trademarks"},
    {21, 21, "of the Corporation of the President of"},
    {22, 16, "The Church of Jesus Christ of Latter-Day Saints"},
}};

}  // namespace

void ShowTitleScreen() {
  SetColours(kBackdropFg, kBackdropBg);
  const std::string shade_row(kScreenColumns, kDenseShade);
  for (int row = 1; row < kScreenRows; ++row) {
    LocateCursor(row, 1);
    PrintText(shade_row);
  }
  // Positioned and without a line end, so the last row is written without scrolling.
  LocateCursor(kScreenRows, 1);
  PrintText(std::string(kScreenColumns, ' '));

  SetColours(kTitleFg, kTitleBg);
  for (const PlacedText& placed : kTitleTexts) {
    LocateCursor(placed.row, placed.column);
    PrintText(placed.text);
  }
  SetColours(kBackdropFg, kBackdropBg);
}

}  // namespace kr
