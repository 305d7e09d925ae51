#include <algorithm>
#include <tuple>

#include "kinship/relation_paths.h"

namespace kr {
namespace {

size_t WayLength(const MarriageWay& way) { return way.way.line_a.size() + way.way.line_b.size(); }

bool ShorterWay(const MarriageWay& left, const MarriageWay& right) {
  const BloodWay& l = left.way;
  const BloodWay& r = right.way;
  return std::make_tuple(WayLength(left), left.spouse_of_a, left.step_child, l.common, l.line_a,
                         l.line_b) < std::make_tuple(WayLength(right), right.spouse_of_a,
                                                     right.step_child, r.common, r.line_a,
                                                     r.line_b);
}

// Every marriage between the two, for a couple married twice over.
std::vector<int32_t> MarriagesBetween(const std::vector<SpouseLink>& spouses, int32_t spouse) {
  std::vector<int32_t> marriages;
  for (const SpouseLink& link : spouses) {
    if (link.spouse == spouse) marriages.push_back(link.marriage);
  }
  return marriages;
}

// The spouses once each, in the order of the marriages.
std::vector<int32_t> DistinctSpouses(const std::vector<SpouseLink>& links) {
  std::vector<int32_t> spouses;
  for (const SpouseLink& link : links) {
    if (std::find(spouses.begin(), spouses.end(), link.spouse) == spouses.end()) {
      spouses.push_back(link.spouse);
    }
  }
  return spouses;
}

// The ways by blood between from and to, each made a way by marriage by putting the married
// person (A before A's spouse from, or B before B's spouse to) in front of that line; the
// exclusion, at the spouse's end, tells which.
void AddWaysByBlood(const FamilyLinks& links, int32_t from, int32_t to,
                    const WayExclusion& exclusion, size_t limit, std::vector<int32_t> married,
                    WayCount& total, std::vector<MarriageWay>& ways) {
  BloodWays blood = FindBloodWays(links, from, to, limit, exclusion);
  total = AddWays(total, blood.total);
  const bool spouse_of_a = !exclusion.a_side;
  for (BloodWay& way : blood.listed) {
    std::vector<int32_t>& line = spouse_of_a ? way.line_a : way.line_b;
    line.insert(line.begin(), married.begin(), married.end());
    ways.push_back({std::move(way), spouse_of_a, married.size() == 2});
  }
}

}  // namespace

MarriageWays FindMarriageWays(const FamilyLinks& links, int32_t a, int32_t b, size_t limit) {
  MarriageWays result;
  if (!links.IsPerson(a) || !links.IsPerson(b) || a == b) return result;
  std::vector<MarriageWay> ways;

  // B is the spouse of A, or of a blood relative of A. When that relative is A's ancestor
  // through a child of this very marriage, B is A's ancestor too: that way is one by blood.
  const std::vector<SpouseLink> spouses_of_b = links.Spouses(b);
  for (int32_t relative : DistinctSpouses(spouses_of_b)) {
    if (relative == a) {
      ways.push_back({{{a}, {a}, {b, a}, false}, false, false});
      result.total = AddWays(result.total, {1, false});
      continue;
    }
    AddWaysByBlood(links, a, relative, {relative, true, MarriagesBetween(spouses_of_b, relative)},
                   limit, {b}, result.total, ways);
  }

  // B is a blood relative of a spouse of A; a child of A and that spouse on B's line makes B
  // A's descendant, a way by blood.
  const std::vector<SpouseLink> spouses_of_a = links.Spouses(a);
  for (int32_t spouse : DistinctSpouses(spouses_of_a)) {
    if (spouse == b) continue;
    AddWaysByBlood(links, spouse, b, {spouse, false, MarriagesBetween(spouses_of_a, spouse)},
                   limit, {a}, result.total, ways);
  }
  // B is a step-child of a blood relative of A: a child of that relative's spouse by another
  // marriage. A step-child of A is a child of A's spouse, told above. When the relative is A's
  // ancestor through a child of B's parent, B is a half-sibling of that child: a way by blood.
  const std::vector<int32_t> parents = links.Parents(b);
  for (int32_t parent : parents) {
    const std::vector<SpouseLink> spouses_of_parent = links.Spouses(parent);
    for (int32_t relative : DistinctSpouses(spouses_of_parent)) {
      if (relative == a || relative == b ||
          std::find(parents.begin(), parents.end(), relative) != parents.end()) {
        continue;
      }
      AddWaysByBlood(links, a, relative,
                     {relative, true, MarriagesBetween(spouses_of_parent, relative)}, limit,
                     {b, parent}, result.total, ways);
    }
  }
  std::sort(ways.begin(), ways.end(), ShorterWay);
  if (ways.size() > limit) ways.resize(limit);
  result.listed = std::move(ways);
  return result;
}

}  // namespace kr
