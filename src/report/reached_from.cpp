#include "report/reached_from.h"

#include <algorithm>

namespace kr {
namespace {

struct ReachedFrom {
  int32_t starting_rin = 0;
  std::vector<int16_t> from;  // 0: not reached
};

ReachedFrom g_reached;

}  // namespace

void StartReachedFrom(int32_t highest_rin, int32_t starting_rin) {
  g_reached.starting_rin = starting_rin;
  g_reached.from.assign(static_cast<size_t>(std::max(highest_rin, 0)) + 1, 0);
}

void NoteReachedFrom(int32_t rin, int32_t from) {
  if (rin < 1 || static_cast<size_t>(rin) >= g_reached.from.size() || from < 1) return;
  if (rin == g_reached.starting_rin || g_reached.from[rin] != 0) return;
  g_reached.from[rin] = static_cast<int16_t>(from);
}

std::vector<int32_t> ReachedChain(int32_t rin) {
  const int32_t start = g_reached.starting_rin;
  if (rin < 1 || static_cast<size_t>(rin) >= g_reached.from.size() || start < 1) return {};
  std::vector<int32_t> chain{rin};
  // Everybody was noted from somebody taken before, so the chain leads back to the starting
  // individual in fewer steps than there are people; a longer one could only be a fault.
  while (chain.back() != start) {
    const int32_t from = g_reached.from[chain.back()];
    if (from == 0 || chain.size() >= g_reached.from.size()) return {};
    chain.push_back(from);
  }
  std::reverse(chain.begin(), chain.end());
  return chain;
}

int32_t ReachedStartingRin() { return g_reached.starting_rin; }

}  // namespace kr
