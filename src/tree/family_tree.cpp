#include "tree/family_tree.h"

#include <algorithm>
#include <string>

namespace kr {

std::optional<int32_t> FamilyTree::FindPerson(std::string_view xref) const {
  std::string with_signs;
  if (!xref.starts_with('@')) {
    with_signs = "@" + std::string(xref) + "@";
    xref = with_signs;
  }
  const std::span<const int32_t> order = tables_.xref_order;
  // The order is by xref and then by position, so the first match is the first record.
  const auto found = std::lower_bound(order.begin(), order.end(), xref,
                                      [this](int32_t person, std::string_view wanted) {
                                        return Text(Person(person).xref) < wanted;
                                      });
  if (found == order.end() || Text(Person(*found).xref) != xref) return std::nullopt;
  return *found;
}

std::vector<std::string_view> PlaceParts(std::string_view place) {
  std::vector<std::string_view> parts;
  if (place.empty()) return parts;
  auto trimmed = [](std::string_view part) {
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
    return part;
  };
  size_t start = 0;
  while (true) {
    const size_t comma = place.find(',', start);
    parts.push_back(trimmed(place.substr(start, comma == std::string_view::npos ? comma : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return parts;
}

}  // namespace kr
