#include "kinship/relation_answer.h"

#include <algorithm>

#include "relations/report_driver.h"
#include "relations/vocabulary.h"
#include "report/relative_listing.h"

namespace kr {
namespace {

int32_t Steps(const std::vector<int32_t>& line) { return static_cast<int32_t>(line.size()) - 1; }

// walk runs the report's walk of a with the visitor it is given.
template <typename Walk>
int Answer(int32_t a, int32_t b, const FamilyTree& tree, RelationAnswer& answer, Walk walk) {
  answer = {};
  answer.a = a;
  answer.b = b;
  // The walk stops as soon as b is listed: the report lists everybody once, in the first
  // section it reaches them in.
  const int result = walk([&](const SectionWords& words, const std::vector<int32_t>& rins) {
    if (std::find(rins.begin(), rins.end(), b) == rins.end()) return true;
    answer.place =
        ReportPlace{words.title, SectionCode(words.male_code, words.female_code, tree.Sex(b))};
    return false;
  });
  if (result != 0) return result;
  const FamilyLinks links(tree);
  answer.blood = FindBloodWays(links, a, b);
  answer.marriage = FindMarriageWays(links, a, b);
  return 0;
}

}  // namespace

int AnswerRelation(int32_t a, int32_t b, PafDatabase& database, RunSettings& settings,
                   RelationAnswer& answer) {
  const PafFamily tree = PafTreeOf(database, settings);
  return Answer(a, b, tree, answer, [&](const SectionVisitor& visit) {
    return WalkRelatives(a, database, settings, visit);
  });
}

int AnswerRelation(int32_t a, int32_t b, const FamilyTree& tree, RunSettings& settings,
                   RelationAnswer& answer) {
  return Answer(a, b, tree, answer, [&](const SectionVisitor& visit) {
    return WalkRelatives(a, tree, settings, visit);
  });
}

WayWords DescribeBloodWay(const FamilyLinks& links, const BloodWay& way) {
  WayWords words;
  words.up_from_a = Steps(way.line_a);
  words.up_from_b = Steps(way.line_b);
  words.b_to_a = NameBloodRelation(words.up_from_a, words.up_from_b, way.half,
                                   links.Sex(way.line_b.front()));
  words.a_to_b = NameBloodRelation(words.up_from_b, words.up_from_a, way.half,
                                   links.Sex(way.line_a.front()));
  return words;
}

WayWords DescribeMarriageWay(const FamilyLinks& links, const MarriageWay& marriage) {
  const BloodWay& way = marriage.way;
  const char sex_of_a = links.Sex(way.line_a.front());
  const char sex_of_b = links.Sex(way.line_b.front());
  WayWords words;
  if (way.line_a.size() == 1 && way.line_b.size() == 2) {
    const SectionWords spouses = NameSpouseSection(1);
    words.b_to_a = {"Spouse", SectionCode(spouses.male_code, spouses.female_code, sex_of_b)};
    words.a_to_b = {"Spouse", SectionCode(spouses.male_code, spouses.female_code, sex_of_a)};
    return words;
  }
  // The blood part runs between the spouse and the other person.
  BloodWay blood = way;
  if (marriage.spouse_of_a) {
    blood.line_a.erase(blood.line_a.begin());
  } else {
    blood.line_b.erase(blood.line_b.begin(), blood.line_b.begin() + (marriage.step_child ? 2 : 1));
  }
  const WayWords inner = DescribeBloodWay(links, blood);
  words.up_from_a = inner.up_from_a;
  words.up_from_b = inner.up_from_b;
  if (marriage.step_child) {
    words.b_to_a = {"Step-Child of " + inner.b_to_a.words, {}};
    words.a_to_b = {"Step-Parent's " + inner.a_to_b.words, {}};
  } else if (marriage.spouse_of_a) {
    words.b_to_a = NameRelativeOfSpouse(inner.b_to_a);
    words.a_to_b = NameSpouseOfRelative(inner.a_to_b);
  } else {
    words.b_to_a = NameSpouseOfRelative(inner.b_to_a);
    words.a_to_b = NameRelativeOfSpouse(inner.a_to_b);
  }
  return words;
}

}  // namespace kr
