#include "platform/text_screen.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/input.h"

namespace kr {
namespace {

VirtualScreen g_screen;
std::function<void(std::string_view)> g_transcript;
std::string g_transcript_line;

constexpr int kScrollingRows = kScreenRows - 1;

size_t CellIndex(const VirtualScreen& screen, int row, int column) {
  const int ring_row =
      row == kScreenRows ? kScrollingRows : (screen.first_row + row - 1) % kScrollingRows;
  return static_cast<size_t>(ring_row * kScreenColumns + (column - 1));
}

// The old row 1 comes round as the new row 24, blank in the current colours. Three-byte cells
// are filled one by one, so a blank row is kept ready and copied whole.
void ScrollUp() {
  static std::array<ScreenCell, kScreenColumns> blank_row{};
  static int blank_colours = -1;
  const int colours = g_screen.fg << 8 | g_screen.bg;
  if (colours != blank_colours) {
    blank_row.fill({' ', g_screen.fg, g_screen.bg});
    blank_colours = colours;
  }
  std::memcpy(&CellAt(1, 1), blank_row.data(), sizeof blank_row);
  g_screen.first_row = (g_screen.first_row + 1) % kScrollingRows;
}

void NextRow() {
  g_screen.cursor_column = 1;
  g_screen.wrap_pending = false;
  if (g_screen.cursor_row >= 24) {
    if (g_screen.cursor_row == 24) ScrollUp();
    g_screen.cursor_row = 24;
  } else {
    ++g_screen.cursor_row;
  }
}

}  // namespace

VirtualScreen& Screen() { return g_screen; }

ScreenCell& CellAt(int row, int column) {
  return g_screen.ring_cells[CellIndex(g_screen, row, column)];
}

const ScreenCell& CellOf(const VirtualScreen& screen, int row, int column) {
  return screen.ring_cells[CellIndex(screen, row, column)];
}

void SetColours(int fg, int bg) {
  g_screen.fg = static_cast<uint8_t>(fg & 15);
  g_screen.bg = static_cast<uint8_t>(bg & 15);
}

void LocateCursor(int row, int column) {
  g_screen.cursor_row = std::clamp(row, 1, kScreenRows);
  g_screen.cursor_column = std::clamp(column, 1, kScreenColumns);
  g_screen.wrap_pending = false;
  g_transcript_line.clear();
}

void SetCursorVisible(bool visible) { g_screen.cursor_visible = visible; }

void SetCursorShape(int start_line, int end_line) {
  g_screen.cursor_start_line = start_line;
  g_screen.cursor_end_line = end_line;
}

void ClearScreen() {
  g_screen.ring_cells.fill({' ', g_screen.fg, g_screen.bg});
  g_screen.first_row = 0;
  LocateCursor(1, 1);
  NoteScreenOutput();
}

void PrintText(std::string_view text) {
  if (g_transcript) g_transcript_line.append(text);
  if (!ScreenIsShown()) return;
  // A row's stretch at a time: the ring position of a row is worked out once, not per cell.
  while (!text.empty()) {
    if (g_screen.wrap_pending) {
      // Row 25 never scrolls: text that runs past its end is dropped.
      if (g_screen.cursor_row == kScreenRows) break;
      NextRow();
    }
    ScreenCell* cell = &CellAt(g_screen.cursor_row, g_screen.cursor_column);
    const size_t room = static_cast<size_t>(kScreenColumns - g_screen.cursor_column + 1);
    const size_t count = std::min(room, text.size());
    // Held apart from the screen, whose bytes the cell stores could otherwise overwrite.
    const uint8_t fg = g_screen.fg;
    const uint8_t bg = g_screen.bg;
    for (size_t i = 0; i < count; ++i) cell[i] = {static_cast<uint8_t>(text[i]), fg, bg};
    text.remove_prefix(count);
    if (count == room) {
      g_screen.cursor_column = kScreenColumns;
      g_screen.wrap_pending = true;
    } else {
      g_screen.cursor_column += static_cast<int>(count);
    }
  }
  NoteScreenOutput();
}

void LineEnd() {
  if (g_transcript) {
    g_transcript(g_transcript_line);
    g_transcript_line.clear();
  }
  if (!ScreenIsShown()) return;
  NextRow();
  NoteScreenOutput();
}

void PrintLine(std::string_view text) {
  // Unseen, a whole line with nothing printed before it on its row goes to the transcript as it
  // is: every line of a report on standard output comes this way.
  if (g_transcript && g_transcript_line.empty() && !ScreenIsShown()) {
    g_transcript(text);
    return;
  }
  PrintText(text);
  LineEnd();
}

std::string RowText(int row) {
  std::string text;
  for (int c = 1; c <= kScreenColumns; ++c) text += static_cast<char>(CellAt(row, c).ch);
  return text;
}

LineTranscript::LineTranscript(std::function<void(std::string_view)> sink) {
  g_transcript = std::move(sink);
  g_transcript_line.clear();
}

LineTranscript::~LineTranscript() {
  g_transcript = nullptr;
  g_transcript_line.clear();
}

}  // namespace kr
