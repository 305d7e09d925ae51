#pragma once
// The texts of an individual's NAME, SEX and PLAC lines, from the texts the database holds
// (CP437, trailing blanks already removed).
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kr {

struct PafNameTexts {
  std::string_view given1, given2, given3, surname, title;
};

// "Given1 Given2 Given3 /Surname/ Title", empty parts and their blanks left out; the slashes
// stay when the surname is empty, so that a given name is not taken for one. Empty when every
// part is.
std::string GedcomNameOf(const PafNameTexts& name);
// The given names alone, for the name's GIVN line, which keeps a "/" in them from being read as
// the start of the surname.
std::string GedcomGivenNamesOf(const PafNameTexts& name);
// "M", "F", "U" for any other sex but a blank (or a zero byte), which has no SEX line.
std::optional<char> GedcomSexOf(char sex);
// The four parts joined by ", "; empty parts after the last filled one are left out, those
// before it kept, so a reader still finds each part in its place.
std::string GedcomPlaceOf(const std::array<std::string_view, 4>& parts);

}  // namespace kr
