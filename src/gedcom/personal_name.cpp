#include "gedcom/personal_name.h"

#include "gedcom/gedcom_line_reader.h"

namespace kr {

std::vector<std::string> NameWords(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    const size_t start = text.find_first_not_of(" \t\n", at);
    if (start == std::string_view::npos) break;
    const size_t end = std::min(text.find_first_of(" \t\n", start), text.size());
    words.emplace_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

NameValueParts SplitNameValue(std::string_view value) {
  NameValueParts parts;
  const size_t open = value.find('/');
  parts.given = Trimmed(value.substr(0, open));
  if (open == std::string_view::npos) return parts;
  const size_t close = value.find('/', open + 1);
  parts.surname = Trimmed(value.substr(
      open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
  if (close != std::string_view::npos) parts.suffix = Trimmed(value.substr(close + 1));
  return parts;
}

NameParts SplitGedcomName(std::string_view value) {
  const NameValueParts written = SplitNameValue(value);
  return {NameWords(written.given), std::string(written.surname), std::string(written.suffix)};
}

}  // namespace kr
