#include "gedcom/exported_rins.h"

#include <optional>
#include <string_view>

#include "gedcom/gedcom_import.h"

namespace kr {

// n of "@I<n>@"; nothing for any other xref.
std::optional<int32_t> ExportedRin(std::string_view xref) {
  if (xref.size() < 4 || !xref.starts_with("@I") || !xref.ends_with("@")) return std::nullopt;
  const std::string_view digits = xref.substr(2, xref.size() - 3);
  // Five digits cannot overflow the sum, and refusing a leading zero keeps out 0 and second
  // spellings of a number.
  if (digits.size() > 5 || digits.front() == '0') return std::nullopt;
  int32_t rin = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    rin = rin * 10 + (c - '0');
  }
  if (rin > kMostPafRecords) return std::nullopt;
  return rin;
}

void RestoreExportedRins(GedcomRecords& records) {
  if (records.source != kExportSource) return;
  int32_t last = 0;
  for (const GedcomIndividual& person : records.individuals) {
    const std::optional<int32_t> rin = ExportedRin(person.xref);
    if (!rin || *rin <= last) return;
    last = *rin;
  }
  std::vector<GedcomIndividual> placed;
  placed.reserve(static_cast<size_t>(last));
  for (GedcomIndividual& person : records.individuals) {
    const int32_t rin = *ExportedRin(person.xref);
    // With 2 placed and rin 5, places 3 and 4 are filled before the person goes to index 4.
    while (static_cast<int32_t>(placed.size()) + 1 < rin) {
      placed.emplace_back().deleted = true;
    }
    placed.push_back(std::move(person));
  }
  records.individuals = std::move(placed);
  records.exported_rins = true;
}

}  // namespace kr
