#pragma once
// Through whom the latest report's walk took each relative: one RIN per RIN, kept in memory
// beside the seen flags and never written anywhere, so that the HTML and JSON forms and the
// viewer can tell how a listed person was reached. A new walk starts it afresh.
#include <cstdint>
#include <vector>

namespace kr {

// Forgets the previous walk; RINs 1 to highest_rin can be noted from now on.
void StartReachedFrom(int32_t highest_rin, int32_t starting_rin);
// rin was taken by the walk while it followed the family of from. Only the first note of a RIN
// counts: the walk takes everybody once.
void NoteReachedFrom(int32_t rin, int32_t from);
// The RINs from the starting individual to rin, both included; just the starting individual
// for itself, empty for a RIN the walk did not reach.
std::vector<int32_t> ReachedChain(int32_t rin);
int32_t ReachedStartingRin();

}  // namespace kr
