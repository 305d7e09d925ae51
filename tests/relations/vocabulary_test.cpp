#include "relations/vocabulary.h"

#include <gtest/gtest.h>

namespace kr {
namespace {

TEST(VocabularyTest, GenerationNamesKeepTheirSpellingAndGaps) {
  const WordTable& names = GenerationNames();
  struct Case {
    int n;
    const char* word;
  };
  const Case cases[] = {
      {0, ""},
      {1, ""},
      {2, "Grand"},
      {3, "Great Grand"},
      {14, "Twelvth Great Grand"},
      {21, "Ninteenth Great Grand"},
      {23, "Twenty-First Great Grand"},
      {24, "Twenty-Second Great Grand"},
      {30, "Twenty-Eighth Great Grand"},
      {31, "Twenty-Ninth Great Grand"},
      {32, "Thirtith Great Grand"},
      {33, "Thirty-First Great Grand"},
      {40, "Thirty-Eighth Great Grand"},
      {42, "Fortith Great Grand"},
      {43, "Forty-First Great Grand"},
      {44, "Forty-Second Great Grand"},
      {51, "Forty-Ninth Great Grand"},
      // Past the fiftieth the table goes on by its own rule.
      {52, "Fiftieth Great Grand"},
      {53, "Fifty-First Great Grand"},
      {80, "Seventy-Eighth Great Grand"},
  };
  for (const Case& c : cases) EXPECT_EQ(names[c.n], c.word) << "entry " << c.n;
  for (int n = 2; n <= 80; ++n) EXPECT_FALSE(names[n].empty()) << "entry " << n;
}

TEST(VocabularyTest, OrdinalNamesCoverOneToEighty) {
  const WordTable& names = OrdinalNames();
  struct Case {
    int n;
    const char* word;
  };
  const Case cases[] = {
      {0, ""},
      {1, "First"},
      {12, "Twelvth"},
      {19, "Ninteenth"},
      {20, "Twentieth"},
      {21, "Twenty-First"},
      {30, "Thirtieth"},
      {57, "Fifty-Seventh"},
      {70, "Seventieth"},
      {79, "Seventy-Ninth"},
      {80, "Eightieth"},
  };
  for (const Case& c : cases) EXPECT_EQ(names[c.n], c.word) << "entry " << c.n;
  for (int n = 1; n <= 80; ++n) EXPECT_FALSE(names[n].empty()) << "entry " << n;
}

TEST(VocabularyTest, PastTheTablesTheNumberIsWrittenInWords) {
  struct Case {
    int32_t n;
    const char* generation;  // GenerationWord(n)
    const char* ordinal;     // OrdinalWord(n)
  };
  const Case cases[] = {
      {80, "Seventy-Eighth Great Grand", "Eightieth"},
      {81, "Seventy-Ninth Great Grand", "Eighty-First"},
      {82, "Eightieth Great Grand", "Eighty-Second"},
      {92, "Ninetieth Great Grand", "Ninety-Second"},
      {102, "One Hundredth Great Grand", "One Hundred Second"},
      {113, "One Hundred Eleventh Great Grand", "One Hundred Thirteenth"},
      {123, "One Hundred Twenty-First Great Grand", "One Hundred Twenty-Third"},
      {2002, "Two Thousandth Great Grand", "Two Thousand Second"},
      {1000102, "One Million One Hundredth Great Grand", "One Million One Hundred Second"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GenerationWord(c.n), c.generation) << c.n;
    EXPECT_EQ(OrdinalWord(c.n), c.ordinal) << c.n;
  }
  for (int32_t n : {99, 250, 4095, 32767, 2147483647}) {
    EXPECT_EQ(GenerationWord(n).find_first_of("0123456789"), std::string::npos) << n;
  }
}

TEST(VocabularyTest, GenerationPrefix) {
  EXPECT_EQ(GenerationPrefix(1), "");
  EXPECT_EQ(GenerationPrefix(2), "g");
  EXPECT_EQ(GenerationPrefix(3), "gg");
  // From 4 on, the count is the number less two, followed by a fixed "gg": 12 gives "10gg".
  EXPECT_EQ(GenerationPrefix(4), "2gg");
  EXPECT_EQ(GenerationPrefix(12), "10gg");
  EXPECT_EQ(GenerationPrefix(100), "98gg");
}

// A failure is reported at a line inside this helper, so the label in what is needed to tell which
// call it came from.
void ExpectWords(const SectionWords& words, const char* title, const char* male, const char* female,
                 const std::string& what) {
  EXPECT_EQ(words.title, title) << what;
  EXPECT_EQ(words.male_code, male) << what;
  EXPECT_EQ(words.female_code, female) << what;
}

TEST(VocabularyTest, DescendantSections) {
  ExpectWords(NameSpouseSection(1), "Spouse(s)", "h", "w", "spouses 1");
  // Spouse sections run one number ahead of the children they belong to: spouses 2 go with
  // children 1, and spouses 3 with children 2.
  ExpectWords(NameSpouseSection(2), "Children in-law", "sil", "dil", "spouses 2");
  ExpectWords(NameSpouseSection(3), "GrandChildren in-law", "gsil", "gdil", "spouses 3");
  ExpectWords(NameChildrenSection(1), "Children", "s", "d", "children 1");
  ExpectWords(NameChildrenSection(2), "GrandChildren", "gs", "gd", "children 2");
  ExpectWords(NameChildrenSection(3), "Great GrandChildren", "ggs", "ggd", "children 3");
  ExpectWords(NameChildrenSection(4), "Second Great GrandChildren", "2ggs", "2ggd", "children 4");
  ExpectWords(NameStepChildrenSection(1), "Step-Children", "ss", "sd", "step 1");
  ExpectWords(NameStepChildrenSection(2), "Step-GrandChildren", "gss", "gsd", "step 2");
}

TEST(VocabularyTest, AncestorSections) {
  ExpectWords(NameParentsSection(1), "Parents", "f", "m", "parents 1");
  ExpectWords(NameParentsSection(2), "GrandParents", "gf", "gm", "parents 2");
  ExpectWords(NameParentsSection(4), "Second Great GrandParents", "2ggf", "2ggm", "parents 4");
  ExpectWords(NameParentsSection(52), "Fiftieth Great GrandParents", "50ggf", "50ggm", "parents 52");
  ExpectWords(NameParentsSection(81), "Seventy-Ninth Great GrandParents", "79ggf", "79ggm", "parents 81");
  ExpectWords(NameStepParentsSection(1), "Step-Parents", "sf", "sm", "step-parents 1");
  ExpectWords(NameStepParentsSection(2), "Grand Step-Parents", "gsf", "gsm", "step-parents 2");
  ExpectWords(NameStepParentsSection(60), "Fifty-Eighth Great Grand Step-Parents", "58ggsf", "58ggsm", "step-parents 60");

  ExpectWords(NameFullSiblingsSection(1), "Siblings", "b", "s", "full 1");
  ExpectWords(NameFullSiblingsSection(2), "Aunts and Uncles", "u", "a", "full 2");
  ExpectWords(NameFullSiblingsSection(3), "Grand Aunts and Uncles", "gu", "ga", "full 3");
  ExpectWords(NameFullSiblingsSection(4), "Great Grand Aunts and Uncles", "ggu", "gga", "full 4");
  ExpectWords(NameHalfSiblingsSection(1), "Half-Siblings", "hb", "hs", "half 1");
  ExpectWords(NameHalfSiblingsSection(3), "Grand Half-Aunts and Uncles", "ghu", "gha", "half 3");
  ExpectWords(NameStepSiblingsSection(1), "Step-Siblings", "sb", "ss", "step 1");
  ExpectWords(NameStepSiblingsSection(2), "Step-Aunts and Uncles", "su", "sa", "step 2");
}

TEST(VocabularyTest, SpousesOfSiblingGroups) {
  // At number 1 the spouses get "-in-law" and "il"; the higher numbers tested get " by marriage"
  // and "(m)". Codes can repeat between sections: "sil" is also the son-in-law code, so only the
  // title tells them apart.
  ExpectWords(NameGroupSpouseSection(NameFullSiblingsSection(1), 1), "Siblings-in-law", "bil",
              "sil", "full 1");
  ExpectWords(NameGroupSpouseSection(NameHalfSiblingsSection(1), 1), "Half-Siblings-in-law", "hbil",
              "hsil", "half 1");
  ExpectWords(NameGroupSpouseSection(NameStepSiblingsSection(1), 1), "Step-Siblings-in-law", "sbil",
              "ssil", "step 1");
  ExpectWords(NameGroupSpouseSection(NameFullSiblingsSection(2), 2), "Aunts and Uncles by marriage",
              "u(m)", "a(m)", "full 2");
  ExpectWords(NameGroupSpouseSection(NameHalfSiblingsSection(3), 3),
              "Grand Half-Aunts and Uncles by marriage", "ghu(m)", "gha(m)", "half 3");
}

TEST(VocabularyTest, NiecesNephewsAndCousinsByGenerationAndLevel) {
  struct Case {
    int n, k;
    const char* title;
    const char* code;
  };
  const Case cases[] = {
      {1, 1, "Nieces and Nephews", " n"},
      {1, 2, "Grand Nieces and Nephews", "gn"},
      {1, 3, "Great Grand Nieces and Nephews", "ggn"},
      {1, 4, "Second Great Grand Nieces and Nephews", "2ggn"},
      {2, 1, "First Cousins", "1c"},
      {2, 2, "First Cousins Once Removed", "1c1r"},
      {3, 1, "First Cousins Once Removed", "1c1r"},
      {3, 2, "Second Cousins", "2c"},
      {3, 4, "Second Cousins Twice Removed", "2c2r"},
      {4, 1, "First Cousins Twice Removed", "1c2r"},
      {2, 5, "First Cousins Four Times Removed", "1c4r"},
      {82, 81, "Eighty-First Cousins", "81c"},
      {90, 85, "Eighty-Fifth Cousins Four Times Removed", "85c4r"},
  };
  for (const Case& c : cases) {
    const std::string what = "n = " + std::to_string(c.n) + ", k = " + std::to_string(c.k);
    ExpectWords(NameDescendantLevel(c.n, c.k), c.title, c.code, c.code, what);
  }
  ExpectWords(NameLevelSpouseSection(NameDescendantLevel(1, 1)), "Nieces and Nephews by marriage",
              " n(m)", " n(m)", "nieces' spouses");
  ExpectWords(NameLevelSpouseSection(NameDescendantLevel(2, 1)), "First Cousins by marriage",
              "1c(m)", "1c(m)", "cousins' spouses");
}

}  // namespace
}  // namespace kr
