#pragma once
// Every way two people are related: by blood, through the nearest ancestors they share, and by
// marriage, when one of them is the spouse of the other's blood relative. The lines follow the
// parents' marriages as the report does; deleted records are on no line, and a loop in damaged
// links ends a line where it comes back to a person it has passed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kinship/family_links.h"

namespace kr {

// A number of ways that cannot overflow: it stops at the largest value and says so.
struct WayCount {
  uint64_t value = 0;
  bool saturated = false;
};
WayCount AddWays(WayCount left, WayCount right);
WayCount MultiplyWays(WayCount left, WayCount right);

inline constexpr size_t kWaysListed = 20;

struct BloodWay {
  // One ancestor, or the husband and wife of a couple who are both ancestors by the same lines.
  std::vector<int32_t> common;
  std::vector<int32_t> line_a;  // from A up to common[0], A first
  std::vector<int32_t> line_b;  // from B up to common[0], B first
  // The lines come down from a single common ancestor through children of two marriages.
  bool half = false;
};

struct BloodWays {
  std::vector<BloodWay> listed;  // shortest first (fewest people on both lines), at most limit
  WayCount total;                // every way, listed or not
};

// Ways that reach `top` from A's side (a_side) or B's side through a child of one of these
// marriages are left out: they are the same way as one through the couple of that marriage.
struct WayExclusion {
  int32_t top = 0;
  bool a_side = true;
  std::vector<int32_t> marriages;
};

// A way is nearest when no one on its lines but the common ancestors is an ancestor of both
// (a person counts as his or her own ancestor: a father and his son share the father). a and b
// are different people of the database.
BloodWays FindBloodWays(const FamilyLinks& links, int32_t a, int32_t b, size_t limit = kWaysListed,
                        const WayExclusion& exclusion = {});

struct MarriageWay {
  // line_a from A and line_b from B up to the common ancestors. When spouse_of_a, line_a[1] is
  // A's spouse and B is that spouse's blood relative; otherwise line_b[1] is B's spouse, a blood
  // relative of A. A spouse of A has line_a [A] and line_b [B, A]. When step_child, line_b[1]
  // is instead a parent of B and line_b[2] that parent's spouse from another marriage, a blood
  // relative of A: B is that relative's step-child.
  BloodWay way;
  bool spouse_of_a = false;
  bool step_child = false;
};

struct MarriageWays {
  std::vector<MarriageWay> listed;  // shortest first, at most limit
  WayCount total;
};

// B is the spouse of A or of a blood relative of A, a blood relative of a spouse of A, or a
// step-child of a blood relative of A (a step-sibling, step-aunt, step-grandchild). Ways that
// are also ways by blood (B is a spouse of A's ancestor and an ancestor too; B is a child of
// the spouse of A's ancestor by that very marriage) are left out.
MarriageWays FindMarriageWays(const FamilyLinks& links, int32_t a, int32_t b,
                              size_t limit = kWaysListed);

}  // namespace kr
