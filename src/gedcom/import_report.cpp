#include "gedcom/import_report.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

namespace kr {
namespace {

std::string SourceLine(const GedcomImport& import) {
  const DecodedGedcom& source = import.source;
  return fmt::format("GEDCOM {}, {} (by {})",
                     source.version.empty() ? "of no stated version" : source.version,
                     CharacterSetName(source.set), source.found_by);
}

// "OCCU 5, NOTE 4, _UID 3": the tags of a kind counted per tag, most frequent first.
std::string TagCounts(const std::vector<const ImportLogEntry*>& entries) {
  std::map<std::string, int> per_tag;
  for (const ImportLogEntry* entry : entries) ++per_tag[entry->tag];
  std::vector<std::pair<std::string, int>> sorted(per_tag.begin(), per_tag.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  constexpr size_t kShown = 8;
  std::string text;
  for (size_t t = 0; t < std::min(sorted.size(), kShown); ++t) {
    text += fmt::format("{}{} {}", t == 0 ? "" : ", ", sorted[t].first, sorted[t].second);
  }
  if (sorted.size() > kShown) {
    const size_t more = sorted.size() - kShown;
    text += fmt::format(" and {} more tag{}", more, more == 1 ? "" : "s");
  }
  return text;
}

// "Leroy as LeRoy, Paris as PARIS": each spelling joined with an earlier one, once, in the
// order met.
std::string JoinedSpellings(const std::vector<const ImportLogEntry*>& entries) {
  std::vector<std::string> seen;
  std::string text;
  for (const ImportLogEntry* entry : entries) {
    const std::string& pair = entry->tag;
    if (std::find(seen.begin(), seen.end(), pair) != seen.end()) continue;
    text += (seen.empty() ? "" : ", ") + pair;
    seen.push_back(pair);
  }
  return text;
}

// "1 individual", "2 individuals".
std::string Counted(int64_t count, std::string_view one, std::string_view more) {
  return fmt::format("{:>7} {}\n", count, count == 1 ? one : more);
}

}  // namespace

std::string ImportSummary(const GedcomImport& import, const std::string& gedcom_name,
                          const std::string& directory) {
  std::string text = fmt::format("Imported {} into {}\n{}\n", gedcom_name, directory,
                                 SourceLine(import));
  text += Counted(import.individuals, "individual", "individuals") +
          Counted(import.marriages, "marriage", "marriages") + Counted(import.names, "name", "names");
  std::map<ImportLoss, std::vector<const ImportLogEntry*>> by_kind;
  for (const ImportLogEntry& entry : import.log.Entries()) by_kind[entry.kind].push_back(&entry);
  if (by_kind.empty()) return text + "Everything in the file was held exactly.\n";
  text += "Not held exactly (IMPORT.TXT lists each case with its line):\n";
  for (const auto& [kind, entries] : by_kind) {
    text += fmt::format("{:>7} {}", entries.size(), ImportLossLabel(kind));
    if (kind == ImportLoss::DataNotHeld || kind == ImportLoss::RecordNotHeld) {
      text += ": " + TagCounts(entries);
    }
    if (kind == ImportLoss::SpellingJoined) text += ": " + JoinedSpellings(entries);
    text += '\n';
  }
  return text;
}

std::string ImportReportText(const GedcomImport& import, const std::string& gedcom_name,
                             const std::string& directory) {
  std::string text = ImportSummary(import, gedcom_name, directory);
  std::vector<const ImportLogEntry*> entries;
  for (const ImportLogEntry& entry : import.log.Entries()) entries.push_back(&entry);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto* a, const auto* b) { return a->line < b->line; });
  if (!entries.empty()) text += '\n';
  for (const ImportLogEntry* entry : entries) {
    text += entry->line == 0 ? std::string("File") : fmt::format("Line {}", entry->line);
    text += fmt::format(": {}: {}\n", ImportLossShortLabel(entry->kind), entry->detail);
  }
  return text;
}

}  // namespace kr
