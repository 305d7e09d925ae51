#pragma once
// One flag per RIN, 0 to IndividualCount: 1 once the individual was written to a work file or
// listed in this report, so that nobody is taken twice.
#include <cstdint>
#include <vector>

namespace kr {

using SeenFlags = std::vector<int16_t>;

}  // namespace kr
