#pragma once
// Text forms the whole system shares: the PC's own upper case and the number form of messages
// and text files.
#include <cstdint>
#include <string>
#include <string_view>

namespace kr {

// Only the letters a to z change: the accented letters of the PC character set keep their case,
// as they did on DOS, so names compare and search the way the database was built.
inline std::string ToCapitals(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

// A blank (a minus sign for a negative value) in front of the digits and one blank behind.
inline std::string NumberForm(int64_t value) {
  std::string digits = std::to_string(value < 0 ? -static_cast<uint64_t>(value)
                                                 : static_cast<uint64_t>(value));
  return (value < 0 ? "-" : " ") + digits + " ";
}

}  // namespace kr
