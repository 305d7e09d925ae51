#pragma once
// One flag per RIN, 0 to IndividualCount: not 0 once the individual was written to a work file
// or listed in this report, so that nobody is taken twice. A child taken into the report
// through a family it belongs to otherwise than by birth keeps how, for its listing line.
#include <cstdint>
#include <vector>

#include "family/family_tree.h"

namespace kr {

using SeenFlags = std::vector<int16_t>;

inline int16_t SeenThrough(Pedigree pedigree) {
  return static_cast<int16_t>(1 + static_cast<int>(pedigree));
}
inline Pedigree PedigreeSeen(int16_t flag) {
  return flag > 1 ? static_cast<Pedigree>(flag - 1) : Pedigree::Birth;
}

}  // namespace kr
