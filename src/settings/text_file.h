#pragma once
// The shell's own small text files, KINREL.CFG and the recent-directory list: lines ending in
// CR LF, read and written whole.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kr {

// The lines of the file's first max_bytes bytes, each without its LF and a CR before it; none
// when the file cannot be opened.
std::vector<std::string> ReadTextLines(std::string_view file_name, size_t max_bytes);
// Creates or replaces the file; false unless all of text reached it.
bool WriteTextFile(std::string_view file_name, std::string_view text);

}  // namespace kr
