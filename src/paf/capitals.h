#pragma once
// PAF compares and searches names with only the letters a to z folded; bytes above 127 (the
// accented letters of the PC character set) keep their case, as they did on DOS.
#include <string>
#include <string_view>

namespace kr {

inline std::string ToCapitals(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

}  // namespace kr
