#include "tree/gedcom_tree.h"

#include <string>

namespace kr {

std::optional<int32_t> GedcomTree::FindPerson(std::string_view xref) const {
  std::string with_signs;
  if (!xref.starts_with('@')) {
    with_signs = "@" + std::string(xref) + "@";
    xref = with_signs;
  }
  const std::span<const int32_t> slots = tables_.xref_slots;
  if (slots.empty()) return std::nullopt;
  const size_t mask = slots.size() - 1;
  // At most one round, so that a table without a free slot still ends the search.
  size_t at = KeyedHash(xref, tables_.xref_key) & mask;
  for (size_t probes = 0; probes < slots.size(); ++probes, at = (at + 1) & mask) {
    const int32_t person = slots[at];
    if (person == kNoPerson) return std::nullopt;
    if (IsPerson(person) && Text(Person(person).xref) == xref) return person;
  }
  return std::nullopt;
}

std::vector<std::string_view> PlaceNames(std::string_view place) {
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
