#include "family/person_names.h"

#include <fmt/format.h>

#include "platform/cp437.h"
#include "platform/pc_text.h"
#include "platform/unicode_text.h"

namespace kr {
namespace {

constexpr std::string_view kNoGivenName = "________________ ";

void TrimBlanksAfter(std::string& out, size_t start) {
  while (out.size() > start && out.back() == ' ') out.pop_back();
}

// The surname in capitals: those of code page 437's own letters a to z, or Unicode's.
void AppendSurname(std::string& out, const PersonNames& names) {
  if (names.code == TextCode::Utf8) {
    out += Utf8Capitals(names.surname);
  } else {
    AppendCapitals(out, names.surname);
  }
}

void AppendYear(std::string& out, int32_t year) {
  const fmt::format_int text(year);
  out.append(text.data(), text.size());
}

}  // namespace

void AppendDisplayName(std::string& out, const PersonNames& names) {
  const size_t start = out.size();
  if (names.given[0].empty()) {
    out += kNoGivenName;
  } else {
    out += names.given[0];
    out += ' ';
  }
  for (std::string_view text : {names.given[1], names.given[2]}) {
    if (text.empty()) continue;
    out += text;
    out += ' ';
  }
  AppendSurname(out, names);
  if (!names.suffix.empty()) {
    out += ' ';
    out += names.suffix;
  }
  TrimBlanksAfter(out, start);
}

std::string DisplayName(const PersonNames& names) {
  std::string name;
  name.reserve(80);
  AppendDisplayName(name, names);
  return name;
}

void AppendIndexName(std::string& out, const PersonNames& names) {
  const size_t start = out.size();
  AppendSurname(out, names);
  out += names.given[0].empty() ? "," : ", ";
  out += names.given[0];
  for (std::string_view text : {names.given[1], names.given[2], names.suffix}) {
    if (text.empty()) continue;
    out += ' ';
    out += text;
  }
  TrimBlanksAfter(out, start);
}

std::string IndexName(const PersonNames& names) {
  std::string name;
  name.reserve(80);
  AppendIndexName(name, names);
  return name;
}

void AppendLifeYears(std::string& out, const PersonFacts& facts) {
  if (facts.birth_year == 0 && facts.death_year == 0) return;
  out += " (";
  if (facts.birth_year != 0) {
    AppendYear(out, facts.birth_year);
    out += '-';
  }
  if (facts.death_year != 0) AppendYear(out, facts.death_year);
  out += ')';
}

std::string LifeYears(const PersonFacts& facts) {
  std::string years;
  AppendLifeYears(years, facts);
  return years;
}

std::string PlainYears(const PersonFacts& facts) {
  const std::string years = LifeYears(facts);
  return years.size() > 3 ? years.substr(2, years.size() - 3) : std::string();
}

std::string FamilyTree::InCodePage437(std::string_view line) const {
  return Texts() == TextCode::Utf8 ? Utf8ToCp437Letters(line) : std::string(line);
}

std::string TextAsUtf8(TextCode code, std::string_view text) {
  return code == TextCode::Utf8 ? std::string(text) : Cp437ToUtf8(text);
}

}  // namespace kr
