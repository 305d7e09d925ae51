#include "ui/title_screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/text_screen.h"
#include "platform/unicode_text.h"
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

constexpr int kTreeCaptionRow = 24;

std::string g_tree_caption;

}  // namespace

void NameOpenTree(std::string_view caption) { g_tree_caption = std::string(caption); }

std::string OpenTreeCaption(std::string_view path, int64_t people) {
  const size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return std::string(name) + ", " + std::to_string(people) + (people == 1 ? " person" : " people");
}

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
  if (!g_tree_caption.empty()) {
    // A blank either side, centred; a name too long for the row is cut at a character.
    const int room = kScreenColumns - 2;
    const int columns = std::min(TextColumns(g_tree_caption), room) + 2;
    LocateCursor(kTreeCaptionRow, 1 + (kScreenColumns - columns) / 2);
    PrintText(" ");
    PrintUtf8In(g_tree_caption, columns - 2);
    PrintText(" ");
  }
  SetColours(kBackdropFg, kBackdropBg);
}

}  // namespace kr
