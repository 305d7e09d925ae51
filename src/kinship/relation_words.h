#pragma once
// A relationship in the report's own words, for one person: "First Cousin Once Removed" with
// its code "1c1r", "Half-Sibling" with "hb", "Great GrandChild" with "ggs".
#include <cstdint>
#include <string>

namespace kr {

struct RelationWords {
  std::string words;
  std::string code;  // empty where the report has no code for it (half nieces and cousins)
};

// What B is to A, when A is up_from_a generations below the common ancestors and B up_from_b;
// half when they descend from one ancestor through children of two marriages. sex_of_b picks
// the word and code as the report does for a person of that sex.
RelationWords NameBloodRelation(int32_t up_from_a, int32_t up_from_b, bool half, char sex_of_b);

// B is the spouse of someone who is `relative` to A ("Spouse of Sibling"), or B is `relative` to
// a spouse of A ("Spouse's Sibling").
RelationWords NameSpouseOfRelative(const RelationWords& relative);
RelationWords NameRelativeOfSpouse(const RelationWords& relative);

}  // namespace kr
