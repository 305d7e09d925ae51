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
    ShowReportNote(MessageWithName("The report file ", name,
                                   std::string(" cannot be written: ") + std::strerror(errno)));
  }
}

}  // namespace

int ReportIntoItsDocument(int32_t rin, PafDatabase& database, RunSettings& settings,
                          ElementBuffer& element, SupportBlock& block) {
  const std::optional<OutputFormat> format =
      settings.Destination == kToReportFile
          ? OutputFormatOfFileName(SettingText(settings.OutputFile))
          : std::nullopt;
  if (!format) return ReportRelatives(rin, database, settings, element, block);
  std::string document;
  int result = 0;
  if (*format == OutputFormat::Pdf) {
    TypesetReport typeset;
    result = ReportPdf(rin, database, settings, element, block, typeset);
    if (result == 0 && !typeset.problem.empty()) {
      ShowReportNote("The PDF could not be made: " + typeset.problem);
      return kReportFailed;
    }
    document = std::move(typeset.pdf);
  } else {
    settings.Destination = kToScreen;
    result = ReportRelatives(rin, database, settings, element, block);
    settings.Destination = kToReportFile;
    if (result == 0) result = ReportHtml(rin, PafTreeOf(database, settings), settings, document);
  }
  if (result == 0 && !document.empty()) WriteDocument(document, settings);
  return result;
}

}  // namespace kr
