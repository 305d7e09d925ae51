#pragma once
#include <string>

namespace kr {

// What --version prints: "kinrel 1.0.0", followed by " (commit abc1234)" when the program was
// built from a git checkout.
std::string ProgramVersion();

}  // namespace kr
