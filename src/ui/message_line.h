#pragma once
// The one way to tell the user what must be acknowledged and to ask what needs a yes or a no:
// the rows these stand on, the message that waits for a key, and the Y/N question.
#include <string_view>

namespace kr {

// Below the search form and the menus, above the hint row.
inline constexpr int kMessageRow = 23;
// Where the shell reads a RIN or a file name; what it refuses is said in the same place.
inline constexpr int kPromptRow = 18;
inline constexpr int kPromptColumn = 15;

// The cursor to row, column, then text in the current colours, or in fg on bg, which stay.
void PrintAt(int row, int column, std::string_view text);
void PrintAt(int row, int column, std::string_view text, int fg, int bg);
// The first width columns of row blanked in the current colours.
void BlankRow(int row, int width);
// The whole prompt row blanked in the normal colours, which stay in force.
void ClearPromptRow();

// text at row, column in the message colours; once the user has pressed any key, the first
// blank_width columns of the row are blanked in the normal colours, which stay in force.
void SayAndWait(int row, int column, std::string_view text, int blank_width);
// The same in the current colours, for the messages that have always shown in the colours of
// the form or prompt they belong to.
void ShowAndWait(int row, int column, std::string_view text, int blank_width);

// Waits for Y or N in either case, passing over every other key; true for Y.
bool WaitForYesOrNo();
// Waits for one key: only Y in either case is yes; any other key, extended keys too, is no.
bool WaitForYes();
// question from the first column of the message line in the message colours, then the normal
// colours again and WaitForYesOrNo. The question stays on the screen.
bool AskYesOrNo(std::string_view question);

}  // namespace kr
