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

// The names the walk for text passes, in the tree's order: up to each_side of them before the
// place where text would stand and as many after it. Among them are the names just before and
// just after that place, which tell the user most about a misspelling.
std::vector<std::string> NamesNear(std::span<const uint8_t> names_file, std::string_view text,
                                   size_t each_side);

}  // namespace kr
