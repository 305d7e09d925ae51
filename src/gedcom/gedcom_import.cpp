#include "gedcom/gedcom_import.h"

#include <fmt/core.h>

#include <optional>

#include "gedcom/exported_rins.h"
#include "gedcom/gedcom_line_reader.h"
#include "gedcom/gedcom_mapping.h"
#include "gedcom/gedcom_records.h"
#include "gedcom/unicode_module.h"

namespace kr {
namespace {

// The first line that is not blank must be "0 HEAD"; anything else is not a GEDCOM file, and
// the message names that line.
std::string HeadProblem(std::string_view text) {
  std::string problem = "the file holds only blank lines";
  ForEachPhysicalLine(text, [&problem](int32_t number, std::string_view physical) {
    if (IsBlankLine(physical)) return true;
    const std::optional<GedcomLine> line = ParseGedcomLine(physical);
    problem = line && line->level == 0 && line->tag == "HEAD"
                  ? std::string()
                  : fmt::format("line {}: not a GEDCOM file (it does not begin with \"0 HEAD\")",
                                number);
    return false;
  });
  return problem;
}

std::string TooMany(size_t count, std::string_view what) {
  return fmt::format("{} {}; a PAF database holds at most {}", count, what, kMostPafRecords);
}

// Texts converted without the Unicode module they needed are not the file's texts.
bool LacksUnicodeModule(GedcomImport& import) {
  std::string problem = UnconvertedTextsProblem();
  if (problem.empty()) return false;
  import.failure = std::move(problem);
  return true;
}

}  // namespace

GedcomImport ReadGedcomImport(std::string_view bytes) {
  GedcomImport import;
  if (bytes.empty()) {
    import.refusal = "the file is empty";
    return import;
  }
  import.source = DecodeGedcomFile(bytes, import.log);
  if (LacksUnicodeModule(import)) return import;
  import.refusal = HeadProblem(import.source.text);
  if (!import.refusal.empty()) return import;
  const bool conc_allowed = !import.source.version.starts_with("7");
  GedcomRecords records = ReadGedcomRecords(import.source.text, conc_allowed, import.log);
  RestoreExportedRins(records);
  import.source.text = std::string();
  if (records.individuals.size() > kMostPafRecords) {
    import.refusal = TooMany(records.individuals.size(), "individuals");
    return import;
  }
  if (records.families.size() > kMostPafRecords) {
    import.refusal = TooMany(records.families.size(), "families");
    return import;
  }
  import.individuals = static_cast<int32_t>(records.individuals.size());
  import.marriages = static_cast<int32_t>(records.families.size());
  PafDatabasePlan plan = MapGedcomRecords(records, import.log);
  records = GedcomRecords();
  if (LacksUnicodeModule(import)) return import;
  import.records = BuildPafRecords(plan);
  const size_t names = import.records.names.size() - 1;
  if (names > kMostPafRecords) {
    import.refusal = TooMany(names, "distinct name texts");
    return import;
  }
  import.names = static_cast<int32_t>(names);
  return import;
}

}  // namespace kr
