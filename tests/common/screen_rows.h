#pragma once
// What a test reads off the text screen.
#include <string>

namespace kr {

// The text of one row, blanks kept: CP437, "?" for a character the set lacks; and UTF-8.
std::string RowText(int row);
std::string RowUtf8(int row);

}  // namespace kr
