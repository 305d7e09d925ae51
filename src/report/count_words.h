#pragma once
// Counts in words: "Once", "Twice", "Three Times", and amounts in the cheque form.
#include <cstdint>
#include <string>
#include <string_view>

namespace kr {

std::string CountWord(int16_t count);
std::string NumberWords(std::string_view number_text);
std::string GroupWords(int value);
int16_t IntegerOfText(std::string_view text);

}  // namespace kr
