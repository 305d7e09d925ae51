#pragma once
// Text forms the whole system shares: the PC's own upper case and the number form of messages
// and text files.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kr {

// Only the letters a to z change: the accented letters of the PC character set keep their case,
// as they did on DOS, so names compare and search the way the database was built.
inline char ToCapital(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Appended whole, then capitalised where it lies: every person listed has a surname shown so.
inline void AppendCapitals(std::string& out, std::string_view text) {
  const size_t start = out.size();
  out += text;
  for (size_t i = start; i < out.size(); ++i) out[i] = ToCapital(out[i]);
}

inline std::string ToCapitals(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = ToCapital(c);
  return result;
}

// The same text but for the case of the letters a to z, as DOS names match.
inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return ToCapital(x) == ToCapital(y); });
}

// A blank (a minus sign for a negative value) in front of the digits and one blank behind.
inline std::string NumberForm(int64_t value) {
  std::string digits = std::to_string(value < 0 ? -static_cast<uint64_t>(value)
                                                 : static_cast<uint64_t>(value));
  return (value < 0 ? "-" : " ") + digits + " ";
}

// The value of the run of digits from at on, up to the first character that is not a digit
// (0 when there is none), as a date's day and year and a printer code are read. Held at 4096:
// no caller takes a value that large, and a long run cannot overflow.
inline int DigitRunValue(std::string_view text, size_t at) {
  int value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = std::min(value * 10 + (text[at] - '0'), 4096);
  }
  return value;
}

// A whole number as a line input takes it: blanks around it and one sign allowed, the empty
// entry 0; none for any other text. Digits beyond 64 bits read as the largest number, which no
// database holds, so they fail a range test like any other number out of range.
inline std::optional<int64_t> ParseWholeNumber(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  text = text.substr(start, text.find_last_not_of(' ') + 1 - start);
  const bool negative = text.front() == '-';
  if (text.front() == '-' || text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    value = value > (INT64_MAX - digit) / 10 ? INT64_MAX : value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace kr
