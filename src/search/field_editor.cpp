#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/cp437.h"
#include "platform/input.h"
#include "platform/text_screen.h"
#include "platform/unicode_text.h"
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
  std::u32string text;
  FieldRoom room;
  int row;
  int column;
  int cursor = 0;
  int first_shown = 0;  // the character at the field's first column
  bool insert_mode = true;
  bool after_prefix = false;  // Ctrl-Q was the last key
  std::u32string entry_text = text;
};

int Length(const FieldEditor& editor) { return static_cast<int>(editor.text.size()); }

int ColumnsOf(const FieldEditor& editor, int from, int to) {
  return TextColumns(std::u32string_view(editor.text).substr(from, to - from));
}

// A text that fits is shown from its start, the cursor free to stand behind its last column; a
// longer one from where the cursor, and the character under it, are in sight.
void KeepCursorInSight(FieldEditor& editor) {
  if (TextColumns(editor.text) <= editor.room.width) {
    editor.first_shown = 0;
    return;
  }
  editor.first_shown = std::min(editor.first_shown, editor.cursor);
  const auto cursor_columns = [&editor] {
    const int under = editor.cursor < Length(editor)
                          ? std::max(CharacterColumns(editor.text[editor.cursor]), 1)
                          : 1;
    return ColumnsOf(editor, editor.first_shown, editor.cursor) + under;
  };
  while (editor.first_shown < editor.cursor && cursor_columns() > editor.room.width) {
    ++editor.first_shown;
  }
}

// The whole width is printed, blanks after the text, so that a text made shorter (Esc back to
// a shorter entry text) leaves none of its old characters on the screen.
void DrawField(FieldEditor& editor) {
  KeepCursorInSight(editor);
  SetCursorVisible(false);
  LocateCursor(editor.row, editor.column);
  const std::u32string_view shown = std::u32string_view(editor.text).substr(editor.first_shown);
  PrintUtf8In(CharactersToUtf8(shown), editor.room.width);
  LocateCursor(editor.row,
               editor.column + ColumnsOf(editor, editor.first_shown, editor.cursor));
  SetCursorShape(editor.insert_mode ? kInsertCursorTop : kOverwriteCursorTop, kCursorBottom);
  SetCursorVisible(true);
}

void TypeCharacter(FieldEditor& editor, char32_t c) {
  if (editor.insert_mode) {
    size_t at = std::min<size_t>(editor.cursor, editor.text.size());
    editor.text.insert(at, 1, c);
    if (Length(editor) > editor.room.max_length) editor.text.resize(editor.room.max_length);
  } else if (editor.cursor < Length(editor)) {
    editor.text[editor.cursor] = c;
  }
  if (editor.cursor < Length(editor)) {
    ++editor.cursor;
  } else {
    SoundBell();
  }
}

// The character a key types: as the terminal gave it where the field takes any, else the PC
// character of the key.
char32_t CharacterOfKey(const FieldEditor& editor, uint16_t key) {
  const char32_t typed = TakenCharacter();
  if (editor.room.any_character && typed != 0) return typed;
  return Cp437ToUnicode(static_cast<uint8_t>(key));
}

// Removes the character at position, keeping the length with a blank at the end.
void CloseGapAt(FieldEditor& editor, int position) {
  editor.text.erase(position, 1);
  editor.text.push_back(U' ');
}

// Cut, not blanked: blanks left behind would be characters the cursor and End still reach.
void CutAt(FieldEditor& editor, int position) {
  editor.text.resize(std::min(position, Length(editor)));
}

// Words are separated by blanks; past the last word the cursor stays where it is.
void MoveToNextWord(FieldEditor& editor) {
  int i = editor.cursor;
  while (i < Length(editor) && editor.text[i] != U' ') ++i;
  while (i < Length(editor) && editor.text[i] == U' ') ++i;
  if (i < Length(editor)) editor.cursor = i;
}

void MoveToPreviousWord(FieldEditor& editor) {
  int i = editor.cursor;
  while (i > 0 && editor.text[i - 1] == U' ') --i;
  while (i > 0 && editor.text[i - 1] != U' ') --i;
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
      CutAt(editor, 0);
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
        TypeCharacter(editor, CharacterOfKey(editor, key));
      } else {
        SoundBell();
      }
  }
}

void RemoveTrailingBlanks(std::u32string& text) {
  size_t end = text.find_last_not_of(U' ');
  text.erase(end == std::u32string::npos ? 0 : end + 1);
}

}  // namespace

int EditField(std::string& text, const FieldRoom& room) {
  FieldEditor editor{Utf8ToCharacters(text), room, Screen().cursor_row, Screen().cursor_column};
  for (;;) {
    DrawField(editor);
    uint16_t key = WaitKey();
    if (editor.after_prefix) {
      editor.after_prefix = false;
      if (key == 'y' || key == 'Y') CutAt(editor, editor.cursor);
      continue;
    }
    if (std::optional<int> exit_code = ExitCodeOfKey(key)) {
      RemoveTrailingBlanks(editor.text);
      text = CharactersToUtf8(editor.text);
      // Prompts after the form expect the ordinary cursor, whichever mode the field ended in.
      SetCursorShape(kInsertCursorTop, kCursorBottom);
      return *exit_code;
    }
    ActOnKey(editor, key);
  }
}

}  // namespace kr
