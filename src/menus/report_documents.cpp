#include "menus/report_documents.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "formats/output_format.h"
#include "formats/report_html.h"
#include "formats/report_pdf.h"
#include "report/report_files.h"
#include "report/report_output.h"

namespace kr {
namespace {

void WriteDocument(const std::string& document, const RunSettings& settings) {
  const std::string name = SettingText(settings.OutputFile);
  // The name was confirmed, and an existing file deleted, when it was chosen.
  const DosFile file = OpenReportFile(name, SettingText(settings.DatabaseDirectory), true);
  if (!file || std::fwrite(document.data(), 1, document.size(), file.get()) != document.size() ||
      std::fflush(file.get()) != 0) {
    const Problem problem{"The report file ", name,
                          std::string(" cannot be written: ") + std::strerror(errno)};
    ShowReportNote(problem.Fitted(80));
  }
}

// source is the database or the tree held as written; tree_of gives the family tree of it.
template <typename Source, typename TreeOf>
ReportOutcome ReportInto(int32_t rin, Source& source, TreeOf tree_of, RunSettings& settings,
                         ElementBuffer& element, SupportBlock& block) {
  const std::optional<OutputFormat> format =
      settings.Destination == kToReportFile
          ? OutputFormatOfFileName(SettingText(settings.OutputFile))
          : std::nullopt;
  if (!format) return ReportRelatives(rin, source, settings, element, block);
  std::string document;
  ReportOutcome outcome;
  if (*format == OutputFormat::Pdf) {
    TypesetReport typeset;
    outcome = ReportPdf(rin, source, settings, element, block, typeset);
    document = std::move(typeset.pdf);
  } else {
    settings.Destination = kToScreen;
    outcome = ReportRelatives(rin, source, settings, element, block);
    settings.Destination = kToReportFile;
    if (Ran(outcome)) outcome = ReportHtml(rin, tree_of(), settings, document);
  }
  if (Ran(outcome) && !document.empty()) WriteDocument(document, settings);
  return outcome;
}

}  // namespace

ReportOutcome ReportIntoItsDocument(int32_t rin, PafDatabase& database, RunSettings& settings,
                                    ElementBuffer& element, SupportBlock& block) {
  return ReportInto(
      rin, database, [&] { return PafTreeOf(database, settings); }, settings, element, block);
}

ReportOutcome ReportIntoItsDocument(int32_t rin, const FamilyTree& tree, RunSettings& settings,
                                    ElementBuffer& element, SupportBlock& block) {
  return ReportInto(
      rin, tree, [&]() -> const FamilyTree& { return tree; }, settings, element, block);
}

}  // namespace kr
