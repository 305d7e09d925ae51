#include "platform/text_screen.h"

#include <algorithm>

#include "platform/input.h"

namespace kr {
namespace {

VirtualScreen g_screen;
std::function<void(std::string_view)> g_transcript;
std::string g_transcript_line;

void ScrollUp() {
  auto& cells = g_screen.cells;
  std::copy(cells.begin() + kScreenColumns, cells.begin() + 24 * kScreenColumns, cells.begin());
  for (int c = 1; c <= kScreenColumns; ++c) CellAt(24, c) = {' ', g_screen.fg, g_screen.bg};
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
  return g_screen.cells[(row - 1) * kScreenColumns + (column - 1)];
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
  g_screen.cells.fill({' ', g_screen.fg, g_screen.bg});
  LocateCursor(1, 1);
  NoteScreenOutput();
}

void PrintText(std::string_view text) {
  if (g_transcript) g_transcript_line.append(text);
  for (char c : text) {
    if (g_screen.wrap_pending) {
      // Row 25 never scrolls: text that runs past its end is dropped.
      if (g_screen.cursor_row == kScreenRows) break;
      NextRow();
    }
    CellAt(g_screen.cursor_row, g_screen.cursor_column) = {static_cast<uint8_t>(c), g_screen.fg,
                                                           g_screen.bg};
    if (g_screen.cursor_column == kScreenColumns) {
      g_screen.wrap_pending = true;
    } else {
      ++g_screen.cursor_column;
    }
  }
  NoteScreenOutput();
}

void LineEnd() {
  if (g_transcript) {
    g_transcript(g_transcript_line);
    g_transcript_line.clear();
  }
  NextRow();
  NoteScreenOutput();
}

void PrintLine(std::string_view text) {
  PrintText(text);
  LineEnd();
}

std::string RowText(int row) {
  std::string text;
  for (int c = 1; c <= kScreenColumns; ++c) text += static_cast<char>(CellAt(row, c).ch);
  return text;
}

void SetLineTranscript(std::function<void(std::string_view)> sink) {
  g_transcript = std::move(sink);
  g_transcript_line.clear();
}

}  // namespace kr
