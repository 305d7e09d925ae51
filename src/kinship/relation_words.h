#pragma once
// A relationship as a genealogist says it, for one person of known or unknown sex: "father",
// "great-grandmother", "half-brother", "first cousin once removed", "daughter-in-law",
// "wife's uncle"; beside it the code the report gives that person ("f", "ggm", "hb", "1c1r"),
// where the report has one.
#include <cstdint>
#include <string>

namespace kr {

struct RelationWords {
  std::string words;
  std::string code;  // empty where the report has no code for it (half nieces and cousins)
};

// How two people descend from their common ancestors: A is up_from_a generations below them
// and B up_from_b; half when the lines come down through children of two marriages.
struct BloodKin {
  int32_t up_from_a = 0;
  int32_t up_from_b = 0;
  bool half = false;
};

// What B is to A by blood; sex_of_b ('M', 'F', anything else unknown) picks the word and the
// report's code.
RelationWords NameBloodRelation(const BloodKin& kin, char sex_of_b);

// B is A's husband or wife.
RelationWords NameSpouse(char sex_of_b);
// B is the spouse of someone who is `relative` to A, of sex sex_of_relative: "son-in-law",
// "stepmother", "uncle by marriage", "husband of first cousin".
RelationWords NameSpouseOfRelative(const BloodKin& relative, char sex_of_b, char sex_of_relative);
// B is `relative` to A's spouse, whose sex is sex_of_spouse: "father-in-law", "stepdaughter",
// "wife's first cousin".
RelationWords NameRelativeOfSpouse(const BloodKin& relative, char sex_of_b, char sex_of_spouse);
// B is a step-child of someone who is `relative` to A, of sex sex_of_relative: "stepbrother",
// "step-aunt", "stepson of sister".
RelationWords NameStepChildOfRelative(const BloodKin& relative, char sex_of_b,
                                      char sex_of_relative);
// B is `relative` to A's step-parent, whose sex is sex_of_step_parent: "stepsister",
// "step-niece", "stepmother's brother".
RelationWords NameRelativeOfStepParent(const BloodKin& relative, char sex_of_b,
                                       char sex_of_step_parent);

}  // namespace kr
