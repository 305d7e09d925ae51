#pragma once
// Texts of a file that says it is UTF-8 but is not, all through: every writer downstream (JSON
// above all) needs UTF-8, so the tree holds none of the bytes that are not.
#include <string>
#include <string_view>

namespace kr {

bool IsUtf8(std::string_view text);
// The text with each byte that begins no valid sequence replaced by U+FFFD.
std::string RepairedUtf8(std::string_view text);

}  // namespace kr
