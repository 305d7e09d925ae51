#include "kinship/relation_words.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "relations/vocabulary.h"
#include "report/relative_listing.h"

namespace kr {
namespace {

std::string Sexed(char sex, std::string_view male, std::string_view female,
                  std::string_view unknown) {
  if (sex == 'M') return std::string(male);
  if (sex == 'F') return std::string(female);
  return std::string(unknown);
}

// "2nd", "3rd", "11th", "21st": the form of "2nd great-grandfather".
std::string DigitOrdinal(int32_t n) {
  const int32_t tens = n % 100;
  const char* suffix = "th";
  if (tens < 11 || tens > 13) {
    if (n % 10 == 1) suffix = "st";
    if (n % 10 == 2) suffix = "nd";
    if (n % 10 == 3) suffix = "rd";
  }
  return fmt::format("{}{}", n, suffix);
}

// The degree of a cousin in words up to the tenth, in digits after it.
std::string CousinDegree(int32_t n) {
  constexpr std::array<std::string_view, 10> kWords = {
      "first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "ninth", "tenth"};
  return n >= 1 && n <= 10 ? std::string(kWords[n - 1]) : DigitOrdinal(n);
}

std::string Removed(int32_t n) {
  constexpr std::array<std::string_view, 10> kWords = {
      "once", "twice", "three times", "four times", "five times", "six times", "seven times",
      "eight times", "nine times", "ten times"};
  if (n >= 1 && n <= 10) return std::string(kWords[n - 1]) + " removed";
  return fmt::format("{} times removed", n);
}

// In front of "grand..." or "uncle" k generations further away: "", "great-", "2nd great-".
std::string Greats(int32_t k) {
  if (k <= 0) return {};
  if (k == 1) return "great-";
  return DigitOrdinal(k) + " great-";
}

std::string Descendant(int32_t generations, char sex) {
  const std::string word = Sexed(sex, "son", "daughter", "child");
  return generations <= 1 ? word : Greats(generations - 2) + "grand" + word;
}

std::string Ancestor(int32_t generations, char sex) {
  const std::string word = Sexed(sex, "father", "mother", "parent");
  return generations <= 1 ? word : Greats(generations - 2) + "grand" + word;
}

std::string BloodWord(const BloodKin& kin, char sex) {
  const int32_t a = kin.up_from_a;
  const int32_t b = kin.up_from_b;
  if (a == 0) return Descendant(b, sex);
  if (b == 0) return Ancestor(a, sex);
  std::string greats;
  std::string word;
  if (a == 1 && b == 1) {
    word = Sexed(sex, "brother", "sister", "sibling");
  } else if (b == 1) {
    greats = Greats(a - 2);
    word = Sexed(sex, "uncle", "aunt", "aunt or uncle");
  } else if (a == 1) {
    greats = Greats(b - 2);
    word = Sexed(sex, "nephew", "niece", "niece or nephew");
  } else {
    word = CousinDegree(std::min(a, b) - 1) + " cousin";
    if (a != b) word += " " + Removed(std::abs(a - b));
    return kin.half ? "half " + word : word;
  }
  if (!kin.half) return greats + word;
  return (greats.empty() ? "half-" : "half ") + greats + word;
}

std::string Possessive(char sex, std::string_view male, std::string_view female,
                       std::string_view unknown) {
  return Sexed(sex, male, female, unknown) + "'s";
}

// The report's code for a person of that sex in that section, without the blank the first
// nieces and nephews have in front for their place in the index.
std::string CodeOf(const SectionWords& section, char sex) {
  std::string code = SectionCode(section.male_code, section.female_code, sex);
  if (!code.empty() && code.front() == ' ') code.erase(0, 1);
  return code;
}

std::string ReportCode(const BloodKin& kin, char sex) {
  const int32_t a = kin.up_from_a;
  const int32_t b = kin.up_from_b;
  if (a == 0) return CodeOf(NameChildrenSection(b), sex);
  if (b == 0) return CodeOf(NameParentsSection(a), sex);
  if (b == 1) {
    return CodeOf(kin.half ? NameHalfSiblingsSection(a) : NameFullSiblingsSection(a), sex);
  }
  // The report lists no half nieces or cousins apart, so it has no code for them.
  return kin.half ? std::string() : CodeOf(NameDescendantLevel(a, b - 1), sex);
}

}  // namespace

RelationWords NameBloodRelation(const BloodKin& kin, char sex_of_b) {
  return {BloodWord(kin, sex_of_b), ReportCode(kin, sex_of_b)};
}

RelationWords NameSpouse(char sex_of_b) {
  return {Sexed(sex_of_b, "husband", "wife", "spouse"), CodeOf(NameSpouseSection(1), sex_of_b)};
}

RelationWords NameSpouseOfRelative(const BloodKin& relative, char sex_of_b,
                                   char sex_of_relative) {
  const int32_t a = relative.up_from_a;
  const int32_t b = relative.up_from_b;
  if (a == 0 && b == 0) return NameSpouse(sex_of_b);
  std::string words;
  if (a == 0) {
    words = Descendant(b, sex_of_b) + "-in-law";
  } else if (b == 0) {
    words = a == 1 ? Sexed(sex_of_b, "stepfather", "stepmother", "step-parent")
                   : "step-" + Ancestor(a, sex_of_b);
  } else if (relative.half || (a >= 2 && b >= 2)) {
    words = Sexed(sex_of_b, "husband", "wife", "spouse") + " of " +
            BloodWord(relative, sex_of_relative);
  } else if (a == 1 && b == 1) {
    words = Sexed(sex_of_b, "brother-in-law", "sister-in-law", "sibling-in-law");
  } else if (b == 1) {
    words = BloodWord(relative, sex_of_b) + " by marriage";
  } else {
    words = BloodWord(relative, sex_of_b) + "-in-law";
  }
  return {words, {}};
}

RelationWords NameRelativeOfSpouse(const BloodKin& relative, char sex_of_b, char sex_of_spouse) {
  const int32_t a = relative.up_from_a;
  const int32_t b = relative.up_from_b;
  if (a == 0 && b == 0) return NameSpouse(sex_of_b);
  std::string words;
  if (b == 0) {
    words = Ancestor(a, sex_of_b) + "-in-law";
  } else if (a == 0) {
    words = b == 1 ? Sexed(sex_of_b, "stepson", "stepdaughter", "stepchild")
                   : "step-" + Descendant(b, sex_of_b);
  } else if (a == 1 && b == 1 && !relative.half) {
    words = Sexed(sex_of_b, "brother-in-law", "sister-in-law", "sibling-in-law");
  } else {
    words = Possessive(sex_of_spouse, "husband", "wife", "spouse") + " " +
            BloodWord(relative, sex_of_b);
  }
  return {words, {}};
}

RelationWords NameStepChildOfRelative(const BloodKin& relative, char sex_of_b,
                                      char sex_of_relative) {
  const int32_t a = relative.up_from_a;
  const int32_t b = relative.up_from_b;
  const std::string step_child = Sexed(sex_of_b, "stepson", "stepdaughter", "stepchild");
  std::string words;
  if (a == 0 && b == 0) {
    words = step_child;
  } else if (b == 0) {
    words = a == 1 ? Sexed(sex_of_b, "stepbrother", "stepsister", "step-sibling")
                   : "step-" + BloodWord({a, 1, false}, sex_of_b);
  } else if (a == 0) {
    words = "step-" + Descendant(b + 1, sex_of_b);
  } else {
    words = step_child + " of " + BloodWord(relative, sex_of_relative);
  }
  return {words, {}};
}

RelationWords NameRelativeOfStepParent(const BloodKin& relative, char sex_of_b,
                                       char sex_of_step_parent) {
  const int32_t a = relative.up_from_a;
  const int32_t b = relative.up_from_b;
  std::string words;
  if (a == 0 && b == 0) {
    words = Sexed(sex_of_b, "stepfather", "stepmother", "step-parent");
  } else if (a == 0) {
    words = b == 1 ? Sexed(sex_of_b, "stepbrother", "stepsister", "step-sibling")
                   : "step-" + BloodWord({1, b, false}, sex_of_b);
  } else {
    words = Possessive(sex_of_step_parent, "stepfather", "stepmother", "step-parent") + " " +
            BloodWord(relative, sex_of_b);
  }
  return {words, {}};
}

}  // namespace kr
