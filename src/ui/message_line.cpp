/*
 * Prints text at a position in the current or in given colours, and builds on that the messages
 * that wait for a key and the yes/no questions. The colours are screen state that outlasts a call,
 * so the functions that print in message colours set the normal ones again before they wait.
 */
#include "ui/message_line.h"

#include <cstdint>
#include <string>

#include "platform/text_screen.h"
#include "ui/keyboard.h"
#include "ui/screen_colours.h"

namespace kr {

void PrintAt(int row, int column, std::string_view text) {
  LocateCursor(row, column);
  PrintText(text);
}

void PrintAt(int row, int column, std::string_view text, int fg, int bg) {
  SetColours(fg, bg);
  PrintAt(row, column, text);
}

void BlankRow(int row, int width) { PrintAt(row, 1, std::string(width, ' ')); }

void ClearPromptRow() {
  SetColours(kNormalFg, kNormalBg);
  BlankRow(kPromptRow, kScreenColumns);
}

void SayAndWait(int row, int column, std::string_view text, int blank_width) {
  PrintAt(row, column, text, kMessageFg, kMessageBg);
  // Set before the wait, because BlankRow below paints in whatever colours are current.
  SetColours(kNormalFg, kNormalBg);
  WaitKey();
  BlankRow(row, blank_width);
}

void ShowAndWait(int row, int column, std::string_view text, int blank_width) {
  PrintAt(row, column, text);
  WaitKey();
  BlankRow(row, blank_width);
}

bool WaitForYesOrNo() {
  for (;;) {
    const uint16_t key = WaitKey();
    if (key == 'Y' || key == 'y') return true;
    if (key == 'N' || key == 'n') return false;
  }
}

bool WaitForYes() {
  const uint16_t key = WaitKey();
  return key == 'Y' || key == 'y';
}

bool AskYesOrNo(std::string_view question) {
  PrintAt(kMessageRow, 1, question, kMessageFg, kMessageBg);
  SetColours(kNormalFg, kNormalBg);
  return WaitForYesOrNo();
}

}  // namespace kr
