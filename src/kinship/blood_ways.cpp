#include <algorithm>
#include <limits>
#include <map>
#include <queue>
#include <tuple>
#include <unordered_map>

#include "kinship/relation_paths.h"

namespace kr {
namespace {

constexpr uint8_t kAncestorOfA = 1;
constexpr uint8_t kAncestorOfB = 2;
constexpr uint8_t kCommon = kAncestorOfA | kAncestorOfB;
// A best-first search for the shortest lines gives up after this many steps; it needs a few
// per line in any real family, and a damaged one must not keep it busy.
constexpr size_t kSearchSteps = 200000;

// Marks the person and all of his or her ancestors with mark; a loop ends where it comes back.
void MarkAncestors(const FamilyLinks& links, int32_t start, uint8_t mark,
                   std::vector<uint8_t>& marks) {
  std::vector<int32_t> pending{start};
  marks[start] |= mark;
  while (!pending.empty()) {
    const int32_t rin = pending.back();
    pending.pop_back();
    for (int32_t parent : links.Parents(rin)) {
      if ((marks[parent] & mark) != 0) continue;
      marks[parent] |= mark;
      pending.push_back(parent);
    }
  }
}

// The lines from one person up to the common ancestors that pass through nobody else who is
// common. Seen as a graph of child-to-parent steps with the steps that close a loop dropped,
// so that every line can be counted.
struct Side {
  int32_t start = 0;
  bool start_is_common = false;
  std::vector<int32_t> order;  // children before their parents, start first
  std::vector<int32_t> distance;  // fewest steps from start; -1 when not reached
  std::vector<WayCount> lines;    // number of lines from start
  std::unordered_map<int32_t, std::vector<int32_t>> steps_down;  // parent -> children kept
  // common ancestor -> the children on this side that step up to it
  std::map<int32_t, std::vector<int32_t>> arrivals;
};

struct Search {
  const FamilyLinks& links;
  std::vector<uint8_t> marks;
  bool IsCommon(int32_t rin) const { return (marks[rin] & kCommon) == kCommon; }
};

void WalkSide(Search& search, Side& side) {
  const size_t size = search.marks.size();
  side.distance.assign(size, -1);
  side.lines.assign(size, {});
  if (side.start_is_common) return;
  // Depth first with an explicit stack: a line can be thousands of generations in a damaged file.
  enum : uint8_t { kNew, kOpen, kDone };
  std::vector<uint8_t> state(size, kNew);
  std::unordered_map<int32_t, std::vector<int32_t>> kept_up;
  struct Frame {
    int32_t rin;
    std::vector<int32_t> parents;
    size_t next = 0;
  };
  std::vector<Frame> stack;
  std::vector<int32_t> post_order;
  stack.push_back({side.start, search.links.Parents(side.start)});
  state[side.start] = kOpen;
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next == frame.parents.size()) {
      state[frame.rin] = kDone;
      post_order.push_back(frame.rin);
      stack.pop_back();
      continue;
    }
    const int32_t child = frame.rin;
    const int32_t parent = frame.parents[frame.next++];
    if (search.IsCommon(parent)) {
      side.arrivals[parent].push_back(child);
    } else if (state[parent] != kOpen) {
      kept_up[child].push_back(parent);
      side.steps_down[parent].push_back(child);
      if (state[parent] == kNew) {
        state[parent] = kOpen;
        stack.push_back({parent, search.links.Parents(parent)});
      }
    }
  }
  side.order.assign(post_order.rbegin(), post_order.rend());
  side.distance[side.start] = 0;
  side.lines[side.start] = {1, false};
  for (int32_t rin : side.order) {
    for (int32_t parent : kept_up[rin]) {
      side.lines[parent] = AddWays(side.lines[parent], side.lines[rin]);
      const int32_t through = side.distance[rin] + 1;
      if (side.distance[parent] < 0 || through < side.distance[parent]) {
        side.distance[parent] = through;
      }
    }
  }
}

// The lines that reach top on one side, by the marriage of the child they come through (0 for
// the side whose start is top itself).
std::map<int32_t, WayCount> ArrivalGroups(Search& search, const Side& side, int32_t top,
                                          const WayExclusion* exclusion) {
  std::map<int32_t, WayCount> groups;
  if (side.start_is_common) {
    if (side.start == top) groups[0] = {1, false};
    return groups;
  }
  const auto found = side.arrivals.find(top);
  if (found == side.arrivals.end()) return groups;
  for (int32_t child : found->second) {
    const int32_t marriage = search.links.ParentsMarriage(child);
    if (exclusion && std::count(exclusion->marriages.begin(), exclusion->marriages.end(),
                                marriage) != 0) {
      continue;
    }
    groups[marriage] = AddWays(groups[marriage], side.lines[child]);
  }
  return groups;
}

bool IsCouple(Search& search, int32_t marriage) {
  if (marriage == 0) return false;
  const int32_t husband = search.links.Husband(marriage);
  const int32_t wife = search.links.Wife(marriage);
  return husband != 0 && wife != 0 && husband != wife && search.IsCommon(husband) &&
         search.IsCommon(wife);
}

// Up to limit of the shortest lines from the side's start to top through a child of marriage,
// start first. Best first from the top down: the distance from the start is known exactly, so
// every line comes out in order of length.
std::vector<std::vector<int32_t>> ShortestLines(Search& search, const Side& side, int32_t top,
                                                int32_t marriage, size_t limit) {
  std::vector<std::vector<int32_t>> lines;
  if (side.start_is_common) {
    if (side.start == top) lines.push_back({top});
    return lines;
  }
  // Among partial lines that lead to lines of one length the furthest down goes first: every
  // one of them reaches the start, so each line then takes as many steps as it has people.
  // Taken in the order they were made instead, lines of one length by the million (a family
  // whose cousins married, generation after generation) would all be begun before the first
  // was finished.
  struct Partial {
    int32_t length;  // steps of the whole line this partial one leads to
    size_t sequence;
    std::vector<int32_t> down;  // from top down
    bool operator>(const Partial& other) const {
      const size_t depth = down.size();
      const size_t other_depth = other.down.size();
      return std::tie(length, other_depth, sequence) >
             std::tie(other.length, depth, other.sequence);
    }
  };
  std::priority_queue<Partial, std::vector<Partial>, std::greater<>> queue;
  size_t sequence = 0;
  const auto found = side.arrivals.find(top);
  if (found == side.arrivals.end()) return lines;
  for (int32_t child : found->second) {
    if (search.links.ParentsMarriage(child) != marriage) continue;
    queue.push({side.distance[child] + 1, sequence++, {top, child}});
  }
  for (size_t steps = 0; !queue.empty() && lines.size() < limit && steps < kSearchSteps;
       ++steps) {
    Partial partial = queue.top();
    queue.pop();
    const int32_t last = partial.down.back();
    if (last == side.start) {
      lines.emplace_back(partial.down.rbegin(), partial.down.rend());
      continue;
    }
    const auto children = side.steps_down.find(last);
    if (children == side.steps_down.end()) continue;
    for (int32_t child : children->second) {
      Partial longer{static_cast<int32_t>(partial.down.size()) + side.distance[child], sequence++,
                     partial.down};
      longer.down.push_back(child);
      queue.push(std::move(longer));
    }
  }
  return lines;
}

size_t WayLength(const BloodWay& way) { return way.line_a.size() + way.line_b.size(); }

bool ShorterWay(const BloodWay& left, const BloodWay& right) {
  return std::make_tuple(WayLength(left), left.common, left.line_a, left.line_b) <
         std::make_tuple(WayLength(right), right.common, right.line_a, right.line_b);
}

void AddPairs(Search& search, const std::vector<std::vector<int32_t>>& lines_a,
              const std::vector<std::vector<int32_t>>& lines_b, std::vector<int32_t> common,
              std::vector<BloodWay>& ways) {
  for (const auto& line_a : lines_a) {
    for (const auto& line_b : lines_b) {
      BloodWay way{common, line_a, line_b, false};
      if (common.size() == 1 && line_a.size() > 1 && line_b.size() > 1) {
        way.half = search.links.ParentsMarriage(line_a[line_a.size() - 2]) !=
                   search.links.ParentsMarriage(line_b[line_b.size() - 2]);
      }
      ways.push_back(std::move(way));
    }
  }
}

}  // namespace

WayCount AddWays(WayCount left, WayCount right) {
  WayCount sum{left.value + right.value, left.saturated || right.saturated};
  if (sum.value < left.value) sum = {std::numeric_limits<uint64_t>::max(), true};
  return sum;
}

WayCount MultiplyWays(WayCount left, WayCount right) {
  WayCount product{0, left.saturated || right.saturated};
  if (__builtin_mul_overflow(left.value, right.value, &product.value)) {
    product = {std::numeric_limits<uint64_t>::max(), true};
  }
  return product;
}

BloodWays FindBloodWays(const FamilyLinks& links, int32_t a, int32_t b, size_t limit,
                        const WayExclusion& exclusion) {
  BloodWays result;
  if (!links.IsPerson(a) || !links.IsPerson(b) || a == b) return result;
  Search search{links, std::vector<uint8_t>(static_cast<size_t>(links.HighestRin()) + 1, 0)};
  MarkAncestors(links, a, kAncestorOfA, search.marks);
  MarkAncestors(links, b, kAncestorOfB, search.marks);
  Side side_a;
  side_a.start = a;
  side_a.start_is_common = search.IsCommon(a);
  Side side_b;
  side_b.start = b;
  side_b.start_is_common = search.IsCommon(b);
  WalkSide(search, side_a);
  WalkSide(search, side_b);

  std::vector<int32_t> tops;
  if (side_a.start_is_common) tops.push_back(a);
  if (side_b.start_is_common) tops.push_back(b);
  if (tops.empty()) {
    for (const auto& [top, children] : side_a.arrivals) {
      if (side_b.arrivals.count(top) != 0) tops.push_back(top);
    }
  }
  std::vector<BloodWay> ways;
  for (int32_t top : tops) {
    const WayExclusion* on_a = exclusion.top == top && exclusion.a_side ? &exclusion : nullptr;
    const WayExclusion* on_b = exclusion.top == top && !exclusion.a_side ? &exclusion : nullptr;
    const std::map<int32_t, WayCount> groups_a = ArrivalGroups(search, side_a, top, on_a);
    const std::map<int32_t, WayCount> groups_b = ArrivalGroups(search, side_b, top, on_b);
    std::map<int32_t, std::vector<std::vector<int32_t>>> lines_a;
    std::map<int32_t, std::vector<std::vector<int32_t>>> lines_b;
    for (const auto& [marriage, count] : groups_a) {
      lines_a[marriage] = ShortestLines(search, side_a, top, marriage, limit);
    }
    for (const auto& [marriage, count] : groups_b) {
      lines_b[marriage] = ShortestLines(search, side_b, top, marriage, limit);
    }
    for (const auto& [marriage_a, count_a] : groups_a) {
      for (const auto& [marriage_b, count_b] : groups_b) {
        const WayCount pairs = MultiplyWays(count_a, count_b);
        if (marriage_a == marriage_b && IsCouple(search, marriage_a)) {
          // One way for the couple, counted at the husband and named by both.
          if (links.Husband(marriage_a) != top) continue;
          result.total = AddWays(result.total, pairs);
          AddPairs(search, lines_a[marriage_a], lines_b[marriage_b],
                   {top, links.Wife(marriage_a)}, ways);
        } else {
          result.total = AddWays(result.total, pairs);
          AddPairs(search, lines_a[marriage_a], lines_b[marriage_b], {top}, ways);
        }
      }
    }
  }
  std::sort(ways.begin(), ways.end(), ShorterWay);
  if (ways.size() > limit) ways.resize(limit);
  result.listed = std::move(ways);
  return result;
}

}  // namespace kr
