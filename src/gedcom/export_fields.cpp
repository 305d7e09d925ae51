#include "gedcom/export_fields.h"

namespace kr {

std::string GedcomGivenNamesOf(const PafNameTexts& name) {
  std::string text;
  for (std::string_view given : {name.given1, name.given2, name.given3}) {
    if (given.empty()) continue;
    if (!text.empty()) text += ' ';
    text += given;
  }
  return text;
}

std::string GedcomNameOf(const PafNameTexts& name) {
  std::string text = GedcomGivenNamesOf(name);
  if (text.empty() && name.surname.empty() && name.title.empty()) return text;
  if (!text.empty()) text += ' ';
  text += '/';
  text += name.surname;
  text += '/';
  if (!name.title.empty()) {
    text += ' ';
    text += name.title;
  }
  return text;
}

std::optional<char> GedcomSexOf(char sex) {
  switch (sex) {
    case 'M':
    case 'F': return sex;
    case ' ':
    case '\0': return std::nullopt;
    default: return 'U';
  }
}

std::string GedcomPlaceOf(const std::array<std::string_view, 4>& parts) {
  // Counts back to the last filled part: "", "Kent", "", "" gives used 2 and the text ", Kent".
  size_t used = parts.size();
  while (used > 0 && parts[used - 1].empty()) --used;
  std::string text;
  for (size_t i = 0; i < used; ++i) {
    if (i > 0) text += ", ";
    text += parts[i];
  }
  return text;
}

}  // namespace kr
