/*
 * Draws a framed menu and turns keyboard and mouse input into a result in window.Selection.
 * WindowMenu checks the arguments before it draws, then by Mode waits for one key, runs ChooseItem
 * or returns at once, and finally puts back the cursor and the full mouse region. ChooseItem
 * learns of input through the caller's SupportBlock, which ReadInputEvent refills at each turn, so
 * the block's earlier event and region values do not survive a call.
 */
#include "ui/window_menu.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/input.h"
#include "platform/pc_text.h"
#include "platform/program_exit.h"
#include "platform/text_screen.h"
#include "support/mouse_services.h"
#include "ui/keyboard.h"
#include "ui/message_line.h"

namespace kr {
namespace {

struct EdgeCharacters {
  uint8_t top_left;
  uint8_t top_right;
  uint8_t bottom_left;
  uint8_t bottom_right;
  uint8_t vertical;
  uint8_t horizontal;
};

// By edge type: blanks, single lines, double lines (code page 437).
constexpr std::array<EdgeCharacters, 3> kEdgeCharacters{{
    {32, 32, 32, 32, 32, 32},
    {218, 191, 192, 217, 179, 196},
    {201, 187, 200, 188, 186, 205},
}};

// Scan codes of the arrow keys, which arrive with a character code of 0.
constexpr uint8_t kScanUp = 72;
constexpr uint8_t kScanDown = 80;

// Sizes are kept wide so that absurd arguments fail the screen check instead of overflowing.
struct MenuGeometry {
  int64_t item_count;
  int64_t width;
  int64_t bottom_row;
  int64_t right_column;
};

// The frame takes a row above and below the items, and a frame column and a blank on either side.
// Top 8, Left 25, five items and width 20 end at row 14 and column 48.
MenuGeometry ComputeGeometry(const MenuWindow& window, std::span<const std::string> items,
                             std::string_view title, std::string_view hint) {
  size_t width = std::max(title.size(), hint.size());
  for (const std::string& item : items) width = std::max(width, item.size());
  MenuGeometry geometry;
  geometry.item_count = static_cast<int64_t>(items.size());
  geometry.width = static_cast<int64_t>(width);
  geometry.bottom_row = window.Top + geometry.item_count + 1;
  geometry.right_column = window.Left + geometry.width + 3;
  return geometry;
}

bool FitsScreen(const MenuWindow& window, const MenuGeometry& geometry) {
  return window.Top >= 1 && window.Left >= 1 && geometry.bottom_row <= kScreenRows &&
         geometry.right_column <= kScreenColumns;
}

// Padding gives the items one width, so the highlight bar is equally long on each.
std::string FittedText(std::string_view text, int64_t width) {
  std::string fitted(text.substr(0, static_cast<size_t>(width)));
  fitted.resize(static_cast<size_t>(width), ' ');
  return fitted;
}

// An odd column left over goes to the right: between columns 25 and 48 a text of 9 starts at 32,
// with 7 columns before it and 8 after.
void PrintCentred(const MenuWindow& window, const MenuGeometry& geometry, int64_t row,
                  std::string_view text, int fg, int bg) {
  if (text.empty()) return;
  const int64_t length = static_cast<int64_t>(text.size());
  PrintAt(static_cast<int>(row),
          static_cast<int>((window.Left + geometry.right_column + 1 - length) / 2), text, fg, bg);
}

void DrawWindow(const MenuWindow& window, std::span<const std::string> items,
                std::string_view title, std::string_view hint, const MenuGeometry& geometry,
                const EdgeCharacters& edges) {
  const size_t inner = static_cast<size_t>(geometry.width + 2);
  std::string top(1, static_cast<char>(edges.top_left));
  top.append(inner, static_cast<char>(edges.horizontal));
  top += static_cast<char>(edges.top_right);
  PrintAt(window.Top, window.Left, top, window.FrameFg, window.FrameBg);

  const std::string vertical(1, static_cast<char>(edges.vertical));
  for (int64_t i = 1; i <= geometry.item_count; ++i) {
    const int64_t row = window.Top + i;
    PrintAt(static_cast<int>(row), window.Left, vertical, window.FrameFg, window.FrameBg);
    SetColours(window.TextFg, window.TextBg);
    PrintText(" " + FittedText(items[static_cast<size_t>(i - 1)], geometry.width) + " ");
    SetColours(window.FrameFg, window.FrameBg);
    PrintText(vertical);
  }

  std::string bottom(1, static_cast<char>(edges.bottom_left));
  bottom.append(inner, static_cast<char>(edges.horizontal));
  bottom += static_cast<char>(edges.bottom_right);
  PrintAt(static_cast<int>(geometry.bottom_row), window.Left, bottom, window.FrameFg,
          window.FrameBg);

  // Printed last, because they replace part of the frame lines drawn in the same rows.
  PrintCentred(window, geometry, window.Top, title, window.TitleFg, window.TitleBg);
  PrintCentred(window, geometry, geometry.bottom_row, hint, window.HintFg, window.HintBg);
}

// Item i owns the i-th character: the first of its own characters (leading blanks skipped,
// letters in upper case) that no earlier item has taken.
std::string HotCharacters(std::span<const std::string> items) {
  std::string hot;
  for (const std::string& item : items) {
    // For an empty or blank item the search returns npos, which min turns into the item's size;
    // the loop then finds nothing and the program ends.
    const size_t start = std::min(item.find_first_not_of(' '), item.size());
    bool found = false;
    for (size_t i = start; i < item.size() && !found; ++i) {
      const char c = ToCapital(item[i]);
      if (hot.find(c) == std::string::npos) {
        hot += c;
        found = true;
      }
    }
    if (!found) FailProgram("Error: Windows - No unique character");
  }
  return hot;
}

// item counts from 1. Only the text between the two blanks is repainted, so the frame needs no
// redrawing.
void DrawItem(const MenuWindow& window, std::span<const std::string> items,
              const MenuGeometry& geometry, int item, bool highlighted) {
  PrintAt(window.Top + item, window.Left + 2,
          FittedText(items[static_cast<size_t>(item - 1)], geometry.width),
          highlighted ? window.HighlightFg : window.TextFg,
          highlighted ? window.HighlightBg : window.TextBg);
}

void ChooseItem(MenuWindow& window, std::span<const std::string> items,
                const MenuGeometry& geometry, SupportBlock& block) {
  const int item_count = static_cast<int>(geometry.item_count);
  int current = window.Selection > 0 && window.Selection < item_count ? window.Selection : 1;
  // The entry value only says what to highlight first; left standing it would end the loop at
  // the first arrow key with the item the caller suggested.
  window.Selection = 0;
  const std::string hot = HotCharacters(items);

  // The window has passed FitsScreen by now, so these values fit 16 bits.
  block.RegionTop = static_cast<int16_t>(window.Top + 1);
  block.RegionLeft = static_cast<int16_t>(window.Left + 1);
  block.RegionBottom = static_cast<int16_t>(geometry.bottom_row - 1);
  block.RegionRight = static_cast<int16_t>(window.Left + geometry.width);
  MouseConfine(block);
  MouseShow();
  DrawItem(window, items, geometry, current, true);

  while (window.Selection == 0) {
    ReadInputEvent(block);
    const int previous = current;
    const bool button_down = block.LeftButton != 0 || block.RightButton != 0;
    // With a button down the same two fields hold the pointer's position, which must not be taken
    // for a key.
    const bool key = !button_down && (block.ScanOrColumn != 0 || block.CharOrRow != 0);
    if (block.LeftButton != 0) {
      const int row = block.CharOrRow;
      const int column = block.ScanOrColumn;
      if (row >= window.Top + 1 && row <= geometry.bottom_row - 1 && column >= window.Left + 1 &&
          column <= window.Left + geometry.width) {
        // With Top 8, a click on row 10 chooses item 2.
        current = row - window.Top;
        window.Selection = static_cast<int16_t>(current);
      }
    } else if (key && block.CharOrRow == 0) {
      // The arrows stop at the first and last item instead of wrapping round, and leave Selection
      // at 0 so that the loop goes on.
      if (block.ScanOrColumn == kScanUp && current > 1) --current;
      if (block.ScanOrColumn == kScanDown && current < item_count) ++current;
    } else if (key) {
      // Put in upper case as the hot characters are, so f and F choose the same item. A character
      // that matches nothing changes nothing.
      const char c = ToCapital(static_cast<char>(block.CharOrRow));
      if (c == kKeyEnter) {
        window.Selection = static_cast<int16_t>(current);
      } else if (c == kKeyEsc) {
        window.Selection = -1;
      } else if (const size_t position = hot.find(c); position != std::string::npos) {
        current = static_cast<int>(position) + 1;
        window.Selection = static_cast<int16_t>(current);
      }
    }
    // Runs after a click or a hot character too, so the chosen item is highlighted before the menu
    // ends.
    if (current != previous) {
      DrawItem(window, items, geometry, previous, false);
      DrawItem(window, items, geometry, current, true);
    }
    // Nothing changes until new input arrives: no key, or a button held where it selects
    // nothing. Keys already taken in are polled again without waiting.
    if (window.Selection == 0 && !key) BlockForInput();
  }
}

// Waits out the click that made the choice; otherwise a menu opened next could see the button
// still down and take it as its own click.
void WaitForPrimaryButtonUp(SupportBlock& block) {
  for (;;) {
    MousePoll(block);
    if (block.LeftButton == 0) return;
    BlockForInput();
  }
}

}  // namespace

void WindowMenu(MenuWindow& window, std::span<const std::string> items, std::string_view title,
                std::string_view hint, SupportBlock& block) {
  // Noted before drawing, which moves the cursor.
  const int entry_row = Screen().cursor_row;
  const int entry_column = Screen().cursor_column;
  const bool entry_cursor_visible = Screen().cursor_visible;

  if (items.empty()) FailProgram("Error: Windows - text array dimensioned incorrectly");
  const MenuGeometry geometry = ComputeGeometry(window, items, title, hint);
  if (!FitsScreen(window, geometry)) FailProgram("Error: Windows - part of window is off screen");
  // This check keeps the index into kEdgeCharacters within its three entries. Like the two before
  // it, it comes ahead of any drawing, so no part of a refused window appears.
  if (window.EdgeType < 0 || window.EdgeType > 2) {
    FailProgram("Error: Windows - Edge line type incorrect");
  }

  // A menu shows no text cursor, only its highlight.
  SetCursorVisible(false);
  DrawWindow(window, items, title, hint, geometry,
             kEdgeCharacters[static_cast<size_t>(window.EdgeType)]);

  if (window.Mode == 1) {
    uint16_t key = PollKey();
    // Being woken does not prove that a key is there, so the poll is repeated until it gives a
    // code other than 0.
    while (key == 0) {
      BlockForInput();
      key = PollKey();
    }
    window.Selection = static_cast<int16_t>(key);
  } else if (window.Mode == 2) {
    ChooseItem(window, items, geometry, block);
  } else {
    window.Selection = 0;
  }

  LocateCursor(entry_row, entry_column);
  SetCursorVisible(entry_cursor_visible);
  // ChooseItem narrowed the pointer's region to its items; the whole screen is opened again
  // whichever mode ran.
  block.RegionTop = 1;
  block.RegionLeft = 1;
  block.RegionBottom = kScreenRows;
  block.RegionRight = kScreenColumns;
  MouseConfine(block);
  WaitForPrimaryButtonUp(block);
  MouseHide();
}

// A result of 2 means the block now holds a key that is still in the buffer. PollKey takes it out,
// or the next poll would report the same key again.
void ReadInputEvent(SupportBlock& block) {
  if (MousePoll(block) == 2) PollKey();
}

}  // namespace kr
