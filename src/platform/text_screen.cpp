#include "platform/text_screen.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/cp437.h"
#include "platform/input.h"
#include "platform/unicode_text.h"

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

// The old row 1 comes round as the new row 24, blank in the current colours. Cells are filled
// one by one, so a blank row is kept ready and copied whole.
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

// A wide character is gone as a whole once either of its halves is written over: the half left
// would show as nothing or as half a glyph.
void BreakWideCharactersAround(int row, int first_column, int last_column) {
  if (first_column > 1 && CellAt(row, first_column).ch == kWideRightHalf) {
    CellAt(row, first_column - 1).ch = U' ';
  }
  if (last_column < kScreenColumns && CellAt(row, last_column + 1).ch == kWideRightHalf) {
    CellAt(row, last_column + 1).ch = U' ';
  }
}

// Moves to the next row for a character that the rest of the row cannot hold; false on row 25,
// which never scrolls, so that the character is dropped.
bool MakeRoomFor(int columns) {
  if (!g_screen.wrap_pending && g_screen.cursor_column + columns - 1 <= kScreenColumns) return true;
  if (g_screen.cursor_row == kScreenRows) return false;
  if (!g_screen.wrap_pending) {
    BreakWideCharactersAround(g_screen.cursor_row, g_screen.cursor_column, kScreenColumns);
    CellAt(g_screen.cursor_row, g_screen.cursor_column) = {U' ', g_screen.fg, g_screen.bg};
  }
  NextRow();
  return true;
}

void PutCharacter(char32_t character, int columns) {
  const int row = g_screen.cursor_row;
  const int column = g_screen.cursor_column;
  BreakWideCharactersAround(row, column, column + columns - 1);
  CellAt(row, column) = {character, g_screen.fg, g_screen.bg};
  if (columns == 2) CellAt(row, column + 1) = {kWideRightHalf, g_screen.fg, g_screen.bg};
  if (column + columns > kScreenColumns) {
    g_screen.cursor_column = kScreenColumns;
    g_screen.wrap_pending = true;
  } else {
    g_screen.cursor_column = column + columns;
  }
}

// Characters that would act as controls on a terminal are shown as the text's damage they are;
// a zero, which ends a text on the PC, as the blank the PC showed for it.
char32_t ShownCharacter(char32_t character) {
  if (character == 0) return U' ';
  return character < 0x20 || (character >= 0x7F && character < 0xA0) ? U'?' : character;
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
    BreakWideCharactersAround(g_screen.cursor_row, g_screen.cursor_column,
                              g_screen.cursor_column + static_cast<int>(count) - 1);
    // Held apart from the screen, whose bytes the cell stores could otherwise overwrite.
    const uint8_t fg = g_screen.fg;
    const uint8_t bg = g_screen.bg;
    for (size_t i = 0; i < count; ++i) {
      cell[i] = {Cp437ToUnicode(static_cast<uint8_t>(text[i])), fg, bg};
    }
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

void PrintUtf8(std::string_view text) {
  if (g_transcript) g_transcript_line.append(text);
  if (!ScreenIsShown()) return;
  for (size_t at = 0; at < text.size();) {
    const DecodedCharacter decoded = DecodeUtf8At(text, at);
    at += decoded.length;
    const int columns = CharacterColumns(decoded.character);
    if (columns == 0) continue;
    if (!MakeRoomFor(columns)) break;
    PutCharacter(ShownCharacter(decoded.character), columns);
  }
  NoteScreenOutput();
}

void PrintUtf8In(std::string_view text, int columns) {
  const std::string_view shown = text.substr(0, FittingBytes(text, columns));
  PrintUtf8(shown);
  const int blanks = columns - TextColumns(shown);
  if (blanks > 0) PrintText(std::string(static_cast<size_t>(blanks), ' '));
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

LineTranscript::LineTranscript(std::function<void(std::string_view)> sink) {
  g_transcript = std::move(sink);
  g_transcript_line.clear();
}

LineTranscript::~LineTranscript() {
  g_transcript = nullptr;
  g_transcript_line.clear();
}

}  // namespace kr
