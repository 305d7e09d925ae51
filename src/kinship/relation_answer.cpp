#include "kinship/relation_answer.h"

#include <algorithm>

#include "relations/report_driver.h"
#include "report/relative_listing.h"

namespace kr {
namespace {

int32_t Steps(const std::vector<int32_t>& line) { return static_cast<int32_t>(line.size()) - 1; }

// walk runs the report's walk of a with the visitor it is given.
template <typename Walk>
ReportOutcome Answer(int32_t a, int32_t b, const FamilyTree& tree, RelationAnswer& answer,
                     Walk walk) {
  answer = {};
  answer.a = a;
  answer.b = b;
  // The walk stops as soon as b is listed: the report lists everybody once, in the first
  // section it reaches them in.
  ReportOutcome result = walk([&](const SectionWords& words, const std::vector<int32_t>& rins,
                                 const std::vector<Pedigree>&) {
    if (std::find(rins.begin(), rins.end(), b) == rins.end()) return true;
    answer.place =
        ReportPlace{words.title, SectionCode(words.male_code, words.female_code, tree.Sex(b))};
    return false;
  });
  if (!Ran(result)) return result;
  const FamilyLinks links(tree);
  answer.blood = FindBloodWays(links, a, b);
  answer.marriage = FindMarriageWays(links, a, b);
  return result;
}

}  // namespace

ReportOutcome AnswerRelation(int32_t a, int32_t b, PafDatabase& database, RunSettings& settings,
                             RelationAnswer& answer) {
  const PafFamily tree = PafTreeOf(database, settings);
  return Answer(a, b, tree, answer, [&](const SectionVisitor& visit) {
    return WalkRelatives(a, database, settings, visit);
  });
}

ReportOutcome AnswerRelation(int32_t a, int32_t b, const FamilyTree& tree, RunSettings& settings,
                             RelationAnswer& answer) {
  return Answer(a, b, tree, answer, [&](const SectionVisitor& visit) {
    return WalkRelatives(a, tree, settings, visit);
  });
}

WayWords DescribeBloodWay(const FamilyLinks& links, const BloodWay& way) {
  WayWords words;
  words.up_from_a = Steps(way.line_a);
  words.up_from_b = Steps(way.line_b);
  const BloodKin kin{words.up_from_a, words.up_from_b, way.half};
  const BloodKin reverse{words.up_from_b, words.up_from_a, way.half};
  words.b_to_a = NameBloodRelation(kin, links.Sex(way.line_b.front()));
  words.a_to_b = NameBloodRelation(reverse, links.Sex(way.line_a.front()));
  return words;
}

WayWords DescribeMarriageWay(const FamilyLinks& links, const MarriageWay& marriage) {
  const BloodWay& way = marriage.way;
  const char sex_of_a = links.Sex(way.line_a.front());
  const char sex_of_b = links.Sex(way.line_b.front());
  WayWords words;
  if (way.line_a.size() == 1 && way.line_b.size() == 2) {
    words.b_to_a = NameSpouse(sex_of_b);
    words.a_to_b = NameSpouse(sex_of_a);
    return words;
  }
  // The blood part runs between the spouse and the other person.
  BloodWay blood = way;
  int32_t spouse = 0;
  if (marriage.spouse_of_a) {
    spouse = way.line_a[1];
    blood.line_a.erase(blood.line_a.begin());
  } else {
    spouse = way.line_b[marriage.step_child ? 2 : 1];
    blood.line_b.erase(blood.line_b.begin(), blood.line_b.begin() + (marriage.step_child ? 2 : 1));
  }
  const char sex_of_spouse = links.Sex(spouse);
  words.up_from_a = Steps(blood.line_a);
  words.up_from_b = Steps(blood.line_b);
  // What the far side of the blood part is to the near one, and the other way round.
  const BloodKin kin{words.up_from_a, words.up_from_b, blood.half};
  const BloodKin reverse{words.up_from_b, words.up_from_a, blood.half};
  if (marriage.step_child) {
    words.b_to_a = NameStepChildOfRelative(kin, sex_of_b, sex_of_spouse);
    words.a_to_b = NameRelativeOfStepParent(reverse, sex_of_a, sex_of_spouse);
  } else if (marriage.spouse_of_a) {
    words.b_to_a = NameRelativeOfSpouse(kin, sex_of_b, sex_of_spouse);
    words.a_to_b = NameSpouseOfRelative(reverse, sex_of_a, sex_of_spouse);
  } else {
    words.b_to_a = NameSpouseOfRelative(kin, sex_of_b, sex_of_spouse);
    words.a_to_b = NameRelativeOfSpouse(reverse, sex_of_a, sex_of_spouse);
  }
  return words;
}

std::vector<std::string> RelationshipsOfB(FamilyLinks& links, const RelationAnswer& answer) {
  std::vector<std::string> words;
  const auto add = [&words](const WayWords& way) {
    if (std::find(words.begin(), words.end(), way.b_to_a.words) == words.end()) {
      words.push_back(way.b_to_a.words);
    }
  };
  for (const BloodWay& way : answer.blood.listed) add(DescribeBloodWay(links, way));
  for (const MarriageWay& way : answer.marriage.listed) add(DescribeMarriageWay(links, way));
  return words;
}

}  // namespace kr
