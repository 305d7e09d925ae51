#pragma once
// The one virtual 80 x 25 text screen. Rows and columns count from 1, as on the PC.
// Line output scrolls rows 1-24 only; row 25 is written by positioned prints alone and never
// scrolls, so a status line there survives the report scrolling above it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kr {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// The cell that a wide character's right half takes: the character stands in the cell before.
inline constexpr char32_t kWideRightHalf = 0x110000;

struct ScreenCell {
  char32_t ch = U' ';  // the character shown; code page 437 text is held as its glyphs
  uint8_t fg = 7;
  uint8_t bg = 0;
};

struct VirtualScreen {
  // Rows 1-24 are a ring, so that a scroll moves where row 1 starts instead of copying 23 rows
  // on every line end of a long report; row 25 stays in the last 80 cells. Read the cells
  // through CellOf, never by their position here.
  std::array<ScreenCell, kScreenRows * kScreenColumns> ring_cells{};
  int first_row = 0;  // the ring row that shows row 1
  int cursor_row = 1;
  int cursor_column = 1;
  bool cursor_visible = true;
  int cursor_start_line = 6;
  int cursor_end_line = 7;
  uint8_t fg = 7;
  uint8_t bg = 0;
  // Set when a print filled column 80: the next character goes to the next row, but a line end
  // only completes the row, as a PC text screen does.
  bool wrap_pending = false;
};

VirtualScreen& Screen();
// The cell at row and column (from 1) of the one screen, or of a copy of it.
ScreenCell& CellAt(int row, int column);
const ScreenCell& CellOf(const VirtualScreen& screen, int row, int column);

void SetColours(int fg, int bg);
void LocateCursor(int row, int column);
void SetCursorVisible(bool visible);
void SetCursorShape(int start_line, int end_line);
// Fills the screen with blanks in the current colours, cursor to row 1, column 1.
void ClearScreen();
// Prints CP437 text at the cursor, moving it; the text wraps at column 80.
void PrintText(std::string_view text);
// The same for UTF-8 text: a wide character takes two cells and goes to the next row whole when
// only column 80 is left; a combining mark takes none and is not shown.
void PrintUtf8(std::string_view text);
// UTF-8 text in columns cells from the cursor, cut at a character boundary when it is wider and
// filled with blanks when it is narrower, so that it never reaches past its room.
void PrintUtf8In(std::string_view text, int columns);
// PrintText, then the line end: column 1 of the next row, scrolling rows 1-24 at the bottom.
void PrintLine(std::string_view text = {});
void LineEnd();

// While the scope lasts, sink receives every line that the program prints with a line end, as
// the text printed since the cursor was last placed. The command-line mode uses it to send the
// report to standard output.
class LineTranscript {
 public:
  explicit LineTranscript(std::function<void(std::string_view)> sink);
  ~LineTranscript();
  LineTranscript(const LineTranscript&) = delete;
  LineTranscript& operator=(const LineTranscript&) = delete;
};

}  // namespace kr
