#pragma once
// Texts taken from files (a GEDCOM header, a RIN file's entries) that reach a terminal: control
// characters among them would be obeyed by the terminal (clear the screen, move the cursor,
// retitle the window), so they are shown as visible escapes instead.
#include <string>
#include <string_view>

namespace kr {

// Each C0 control character and DEL as \xHH, and the C1 controls of UTF-8 (U+0080 to U+009F,
// which some terminals obey as well) as the \xHH of their two bytes. keep_line_ends keeps "\n";
// escape_high_bytes shows every byte of 0x80 and up as \xHH (for bytes of no known encoding).
std::string WithVisibleControls(std::string_view text, bool keep_line_ends = false,
                                bool escape_high_bytes = false);

}  // namespace kr
