#pragma once
// Counts in words: "Once", "Twice", "Three Times", cut from the number written out in the form
// of a cheque.
#include <cstdint>
#include <string>

namespace kr {

std::string CountWord(int16_t count);

}  // namespace kr
