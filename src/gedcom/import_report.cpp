#include "gedcom/import_report.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

#include "platform/visible_text.h"

namespace kr {
namespace {

std::string SourceLine(const GedcomImport& import) {
  const DecodedGedcom& source = import.source;
  return fmt::format("GEDCOM {}, {} (by {})",
                     source.version.empty() ? "of no stated version" : source.version,
                     CharacterSetName(source.set), source.found_by);
}

// "OCCU 5, NOTE 4, _UID 3": the tags of a kind counted per tag, most frequent first.
std::string TagCounts(const std::map<std::string, size_t>& per_tag) {
  std::vector<std::pair<std::string, size_t>> sorted(per_tag.begin(), per_tag.end());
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

// "Leroy as LeRoy, Paris as PARIS": the spellings joined with earlier ones, each once; past a
// screen's worth the rest are counted (IMPORT.TXT lists every case).
std::string JoinedSpellings(const std::map<std::string, size_t>& pairs) {
  constexpr size_t kShown = 8;
  std::string text;
  size_t shown = 0;
  for (const auto& [pair, count] : pairs) {
    if (shown++ == kShown) break;
    text += (text.empty() ? "" : ", ") + pair;
  }
  if (pairs.size() > kShown) {
    const size_t more = pairs.size() - kShown;
    text += fmt::format(" and {} more spelling{}", more, more == 1 ? "" : "s");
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
  // The file's own texts (its header, tags and values) reach the terminal and IMPORT.TXT.
  std::string text = fmt::format("Imported {} into {}\n{}\n", WithVisibleControls(gedcom_name),
                                 WithVisibleControls(directory),
                                 WithVisibleControls(SourceLine(import)));
  text += Counted(import.individuals, "individual", "individuals") +
          Counted(import.marriages, "marriage", "marriages") + Counted(import.names, "name", "names");
  const std::vector<ImportLoss> kinds = import.log.Kinds();
  if (kinds.empty()) return text + "Everything in the file was held exactly.\n";
  text += "Not held exactly (IMPORT.TXT lists each case with its line):\n";
  for (const ImportLoss kind : kinds) {
    text += fmt::format("{:>7} {}", import.log.Count(kind), ImportLossLabel(kind));
    if (kind == ImportLoss::DataNotHeld || kind == ImportLoss::RecordNotHeld) {
      text += ": " + WithVisibleControls(TagCounts(import.log.TagCounts(kind)));
    }
    if (kind == ImportLoss::SpellingJoined) {
      text += ": " + WithVisibleControls(JoinedSpellings(import.log.TagCounts(kind)));
    }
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
    text += fmt::format(": {}: {}\n", ImportLossShortLabel(entry->kind),
                        WithVisibleControls(entry->detail));
  }
  for (const ImportLoss kind : import.log.Kinds()) {
    const size_t count = import.log.Count(kind);
    if (count <= kListedCasesOfAKind) continue;
    text += fmt::format("And {} more {}: only the first {} are listed\n",
                        count - kListedCasesOfAKind, ImportLossLabel(kind), kListedCasesOfAKind);
  }
  return text;
}

}  // namespace kr
