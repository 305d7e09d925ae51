#include "formats/report_pdf.h"

#include <string>
#include <string_view>

#include "platform/printer_stream.h"

namespace kr {
namespace {

// report runs the report with the settings given; the stream it prints is kept in memory.
template <typename Report>
ReportOutcome TypesetReportOf(RunSettings& settings, TextCode texts, TypesetReport& typeset,
                              Report report) {
  typeset = TypesetReport{};
  PrinterChoice printer = ChosenPrinter();
  std::string stream;
  UsePrintQueue([&stream](std::string_view bytes) {
    stream.append(bytes);
    return Problem{};
  });
  const ReportDestination destination = settings.Destination;
  settings.Destination = kToPrinter;
  settings.LineCount = 0;
  ReportOutcome outcome = report();
  settings.Destination = destination;
  ChoosePrinter(std::move(printer));
  if (!Ran(outcome)) return outcome;
  typeset = TypesetPrinterStream(stream, settings, texts);
  if (!typeset.problem.empty()) {
    return {ReportEnd::Failed, {"the PDF could not be made (" + typeset.problem + ")", {}, {}}};
  }
  return outcome;
}

}  // namespace

ReportOutcome ReportPdf(int32_t starting_rin, PafDatabase& database, RunSettings& settings,
                        ElementBuffer& element, SupportBlock& block, TypesetReport& typeset) {
  return TypesetReportOf(settings, TextCode::Cp437, typeset, [&] {
    return ReportRelatives(starting_rin, database, settings, element, block);
  });
}

ReportOutcome ReportPdf(int32_t starting_rin, const FamilyTree& tree, RunSettings& settings,
                        ElementBuffer& element, SupportBlock& block, TypesetReport& typeset) {
  return TypesetReportOf(settings, tree.Texts(), typeset, [&] {
    return ReportRelatives(starting_rin, tree, settings, element, block);
  });
}

}  // namespace kr
