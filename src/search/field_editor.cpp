#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/input.h"
#include "platform/text_screen.h"
#include "search/field_editor.h"
#include "ui/keyboard.h"

namespace kr {
namespace {

constexpr uint16_t kKeyCtrlQ = 17;
constexpr uint16_t kKeyCtrlY = 25;

// Scan lines of the cursor: a low underline while inserting, a tall block while overwriting.
constexpr int kInsertCursorTop = 6;
constexpr int kOverwriteCursorTop = 1;
constexpr int kCursorBottom = 7;

struct FieldEditor {
  std::string& text;
  int max_length;
  int row;
  int column;
  int cursor = 0;
  bool insert_mode = true;
  bool after_prefix = false;  // Ctrl-Q was the last key
  const std::string entry_text = text;
};

int Length(const FieldEditor& editor) { return static_cast<int>(editor.text.size()); }

// The whole width is printed, blanks after the text, so that a text made shorter (Esc back to
// a shorter entry text) leaves none of its old characters on the screen.
void DrawField(const FieldEditor& editor) {
  SetCursorVisible(false);
  LocateCursor(editor.row, editor.column);
  std::string shown = editor.text;
  if (Length(editor) < editor.max_length) shown.append(editor.max_length - Length(editor), ' ');
  PrintText(shown);
  LocateCursor(editor.row, editor.column + editor.cursor);
  SetCursorShape(editor.insert_mode ? kInsertCursorTop : kOverwriteCursorTop, kCursorBottom);
  SetCursorVisible(true);
}

void TypeCharacter(FieldEditor& editor, char c) {
  if (editor.insert_mode) {
    size_t at = std::min<size_t>(editor.cursor, editor.text.size());
    editor.text.insert(at, 1, c);
    if (Length(editor) > editor.max_length) editor.text.resize(editor.max_length);
  } else if (editor.cursor < Length(editor)) {
    editor.text[editor.cursor] = c;
  }
  if (editor.cursor < Length(editor)) {
    ++editor.cursor;
  } else {
    SoundBell();
  }
}

// Removes the character at position, keeping the length with a blank at the end.
void CloseGapAt(FieldEditor& editor, int position) {
  editor.text.erase(position, 1);
  editor.text.push_back(' ');
}

void BlankFrom(FieldEditor& editor, int position) {
  std::fill(editor.text.begin() + std::min(position, Length(editor)), editor.text.end(), ' ');
}

// Words are separated by blanks; past the last word the cursor stays where it is.
void MoveToNextWord(FieldEditor& editor) {
  int i = editor.cursor;
  while (i < Length(editor) && editor.text[i] != ' ') ++i;
  while (i < Length(editor) && editor.text[i] == ' ') ++i;
  if (i < Length(editor)) editor.cursor = i;
}

void MoveToPreviousWord(FieldEditor& editor) {
  int i = editor.cursor;
  while (i > 0 && editor.text[i - 1] == ' ') --i;
  while (i > 0 && editor.text[i - 1] != ' ') --i;
  editor.cursor = i;
}

// The exit code of an ending key; none for a key that edits.
std::optional<int> ExitCodeOfKey(uint16_t key) {
  switch (key) {
    case kKeyEnter:
    case kKeyTab:
      return FieldNext;
    case kKeyShiftTab:
      return FieldPrevious;
    case kKeyUp:
      return FieldUp;
    case kKeyDown:
      return FieldDown;
    case kKeyF1:
      return FieldSearch;
    case kKeyF2:
      return FieldQuit;
    default:
      return std::nullopt;
  }
}

void ActOnKey(FieldEditor& editor, uint16_t key) {
  switch (key) {
    case kKeyInsert:
      editor.insert_mode = !editor.insert_mode;
      break;
    case kKeyBackspace:
      if (editor.cursor > 0) {
        CloseGapAt(editor, editor.cursor - 1);
        --editor.cursor;
      }
      break;
    case kKeyDelete:
      if (editor.cursor < Length(editor)) CloseGapAt(editor, editor.cursor);
      break;
    case kKeyLeft:
      if (editor.cursor > 0) --editor.cursor;
      break;
    case kKeyRight:
      if (editor.cursor < Length(editor) - 1) ++editor.cursor;
      break;
    case kKeyHome:
      editor.cursor = 0;
      break;
    case kKeyEnd:
      editor.cursor = std::max(Length(editor) - 1, 0);
      break;
    case kKeyCtrlRight:
      MoveToNextWord(editor);
      break;
    case kKeyCtrlLeft:
      MoveToPreviousWord(editor);
      break;
    case kKeyCtrlY:
      BlankFrom(editor, 0);
      editor.cursor = 0;
      break;
    case kKeyCtrlQ:
      editor.after_prefix = true;
      break;
    case kKeyEsc:
      editor.text = editor.entry_text;
      editor.cursor = 0;
      editor.insert_mode = true;
      break;
    default:
      if (key >= 32 && key <= 255) {
        TypeCharacter(editor, static_cast<char>(key));
      } else {
        SoundBell();
      }
  }
}

void RemoveTrailingBlanks(std::string& text) {
  size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
}

}  // namespace

int EditField(std::string& text, int max_length) {
  FieldEditor editor{text, max_length, Screen().cursor_row, Screen().cursor_column};
  for (;;) {
    DrawField(editor);
    uint16_t key = WaitKey();
    if (editor.after_prefix) {
      editor.after_prefix = false;
      if (key == 'y' || key == 'Y') BlankFrom(editor, editor.cursor);
      continue;
    }
    if (std::optional<int> exit_code = ExitCodeOfKey(key)) {
      RemoveTrailingBlanks(text);
      // Prompts after the form expect the ordinary cursor, whichever mode the field ended in.
      SetCursorShape(kInsertCursorTop, kCursorBottom);
      return *exit_code;
    }
    ActOnKey(editor, key);
  }
}

}  // namespace kr
