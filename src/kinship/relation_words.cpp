#include "kinship/relation_words.h"

#include <string_view>

#include "relations/vocabulary.h"
#include "report/relative_listing.h"

namespace kr {
namespace {

void Replace(std::string& text, std::string_view from, std::string_view to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

std::string Sexed(char sex, std::string_view female, std::string_view male) {
  if (sex == 'M') return std::string(male);
  if (sex == 'F') return std::string(female);
  return std::string(female) + " or " + std::string(male);
}

// A section's title names a group; one person of it has the singular word.
std::string OnePerson(std::string title, char sex, std::string_view half) {
  Replace(title, "Children", "Child");
  Replace(title, "Parents", "Parent");
  Replace(title, "Siblings", "Sibling");
  Replace(title, "Aunts and Uncles", Sexed(sex, "Aunt", "Uncle"));
  Replace(title, "Nieces and Nephews",
          std::string(half) + Sexed(sex, "Niece", "Nephew"));
  if (title.find("Cousin") != std::string::npos) {
    Replace(title, "Cousins", "Cousin");
    title = std::string(half) + title;
  }
  return title;
}

RelationWords FromSection(const SectionWords& section, char sex, std::string_view half = {}) {
  std::string code = SectionCode(section.male_code, section.female_code, sex);
  // The code of the first nieces and nephews has a blank in front, for its place in the index.
  if (!code.empty() && code.front() == ' ') code.erase(0, 1);
  return {OnePerson(section.title, sex, half), half.empty() ? code : std::string()};
}

}  // namespace

RelationWords NameBloodRelation(int32_t up_from_a, int32_t up_from_b, bool half, char sex_of_b) {
  if (up_from_a == 0) return FromSection(NameChildrenSection(up_from_b), sex_of_b);
  if (up_from_b == 0) return FromSection(NameParentsSection(up_from_a), sex_of_b);
  if (up_from_b == 1) {
    // Siblings at the first generation, aunts and uncles above it; both have half forms.
    return FromSection(half ? NameHalfSiblingsSection(up_from_a)
                            : NameFullSiblingsSection(up_from_a),
                       sex_of_b);
  }
  return FromSection(NameDescendantLevel(up_from_a, up_from_b - 1), sex_of_b,
                     half ? "Half-" : "");
}

RelationWords NameSpouseOfRelative(const RelationWords& relative) {
  return {"Spouse of " + relative.words, {}};
}

RelationWords NameRelativeOfSpouse(const RelationWords& relative) {
  return {"Spouse's " + relative.words, {}};
}

}  // namespace kr
