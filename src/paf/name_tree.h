#pragma once
// Walks of the name tree of NAME2.DAT for a search that does not know the exact spelling. Both
// take the bytes of the file as the database holds them and stop, as every walk of the tree does,
// at a link that leaves the file or a name already visited.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kr {

// The name numbers of every name that begins with prefix (letter case aside), in increasing
// order; empty when none does.
std::vector<int32_t> NamesStartingWith(std::span<const uint8_t> names_file,
                                       std::string_view prefix);

}  // namespace kr
