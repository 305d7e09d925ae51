#pragma once
// Text forms the shell shares: the number form of messages and text files, and the upper case
// of DOS names.
#include <cstdint>
#include <string>
#include <string_view>

namespace kr {

// A blank (a minus sign for a negative value) in front of the digits and one blank behind.
inline std::string NumberForm(int64_t value) {
  std::string digits = std::to_string(value < 0 ? -static_cast<uint64_t>(value)
                                                 : static_cast<uint64_t>(value));
  return (value < 0 ? "-" : " ") + digits + " ";
}

// Only a to z change, as the PC's own upper case does: other bytes of code page 437 stay.
inline std::string UpperCaseText(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace kr
