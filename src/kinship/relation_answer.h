#pragma once
// The answer to "how is B related to A": where B stands in A's relatives report, and every way
// by blood and by marriage, with the words for each way seen from both sides.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "family/family_tree.h"
#include "paf/paf_database.h"
#include "kinship/relation_paths.h"
#include "kinship/relation_words.h"
#include "report/report_outcome.h"
#include "report/run_settings.h"

namespace kr {

// The section title and the code B gets in A's report, exactly as the report lists them.
struct ReportPlace {
  std::string title;
  std::string code;
};

struct RelationAnswer {
  int32_t a = 0;
  int32_t b = 0;
  std::optional<ReportPlace> place;  // none when B is not in A's report
  BloodWays blood;
  MarriageWays marriage;
};

// a and b are different RINs of records that are not deleted. The place comes from the report's
// own walk for a, with its work files where a report keeps them. What that walk came to; the
// answer is filled when it ran.
ReportOutcome AnswerRelation(int32_t a, int32_t b, PafDatabase& database, RunSettings& settings,
                             RelationAnswer& answer);
ReportOutcome AnswerRelation(int32_t a, int32_t b, const FamilyTree& tree, RunSettings& settings,
                             RelationAnswer& answer);

// What B is to A and A is to B along one way, and how many generations each is below the
// common ancestors (for a way by marriage, the blood part beyond the spouse).
struct WayWords {
  RelationWords b_to_a;
  RelationWords a_to_b;
  int32_t up_from_a = 0;
  int32_t up_from_b = 0;
};
WayWords DescribeBloodWay(const FamilyLinks& links, const BloodWay& way);
WayWords DescribeMarriageWay(const FamilyLinks& links, const MarriageWay& way);

// What B is to A along the ways listed, each word once, the ways by blood first: "first
// cousin", "brother-in-law".
std::vector<std::string> RelationshipsOfB(FamilyLinks& links, const RelationAnswer& answer);

}  // namespace kr
