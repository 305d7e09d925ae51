#pragma once
// The words of every relationship: section titles such as "Second Cousins Once Removed" and the
// short codes such as "2c1r" that tag each person in the index of names.
#include <array>
#include <cstdint>
#include <string>

namespace kr {

using WordTable = std::array<std::string, 81>;

// Entry n is the word in front of "Children", "Parents", ... for n generations away; entries 0,
// 1 and 52 to 80 are empty. The spellings "Twelvth", "Ninteenth", "Thirtith" and "Fortith" are
// the system's own words and stay as they stand.
const WordTable& GenerationNames();
// Entry n is the ordinal of n with a capital initial ("Twelvth" and "Ninteenth" kept); entry 0
// is empty.
const WordTable& OrdinalNames();

// The table entry for 0 to 80. Past the table a walk still needs words: generation n is then the
// (n - 2)-th great grand generation written in digits ("79th Great Grand" for 81), as its code
// prefix is, and an ordinal is the number in digits ("81st", "112th").
std::string GenerationWord(int32_t n);
std::string OrdinalWord(int32_t n);

// The code prefix of generation n >= 1: "", "g", "gg", then the digits of n - 2 and "gg".
std::string GenerationPrefix(int32_t n);

// One section's title and the codes for a man and for a woman; a person of any other sex gets
// the male code followed by "?".
struct SectionWords {
  std::string title;
  std::string male_code;
  std::string female_code;
};

// Descendant generation n >= 1: "Spouse(s)" at 1, the children-in-law of generation n - 1 above.
SectionWords NameSpouseSection(int32_t n);
SectionWords NameChildrenSection(int32_t n);
SectionWords NameStepChildrenSection(int32_t n);

// Ancestor generation n >= 1; the sibling groups are the siblings at 1 and aunts and uncles above.
SectionWords NameParentsSection(int32_t n);
SectionWords NameStepParentsSection(int32_t n);
SectionWords NameFullSiblingsSection(int32_t n);
SectionWords NameHalfSiblingsSection(int32_t n);
SectionWords NameStepSiblingsSection(int32_t n);
// The spouses of a sibling group: "-in-law" and "il" at generation 1, " by marriage" and "(m)"
// above it.
SectionWords NameGroupSpouseSection(const SectionWords& group, int32_t n);

// Level k >= 1 below the full siblings of ancestor generation n: nieces and nephews at n = 1,
// cousins with their degree and removal above. One code serves both sexes.
SectionWords NameDescendantLevel(int32_t n, int32_t k);
SectionWords NameLevelSpouseSection(const SectionWords& level);

}  // namespace kr
