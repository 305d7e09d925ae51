#pragma once
// A GEDCOM place, "Town, County, State, Country", as the four place parts of an event.
#include <array>
#include <string>
#include <string_view>

namespace kr {

struct PlaceParts {
  std::array<std::string, 4> parts;  // in the order written, trimmed; empty when not given
  bool joined = false;               // more than four parts: the rest are in parts[3]
};

PlaceParts SplitPlace(std::string_view place);

}  // namespace kr
