#include "formats/report_pdf.h"

#include <string>
#include <string_view>

#include "platform/printer_stream.h"

namespace kr {

ReportOutcome ReportPdf(int32_t starting_rin, PafDatabase& database, RunSettings& settings,
                        ElementBuffer& element, SupportBlock& block, TypesetReport& typeset) {
  typeset = TypesetReport{};
  PrinterChoice printer = ChosenPrinter();
  std::string stream;
  UsePrintQueue([&stream](std::string_view bytes, std::string&) {
    stream.append(bytes);
    return true;
  });
  const ReportDestination destination = settings.Destination;
  settings.Destination = kToPrinter;
  settings.LineCount = 0;
  ReportOutcome outcome = ReportRelatives(starting_rin, database, settings, element, block);
  settings.Destination = destination;
  ChoosePrinter(std::move(printer));
  if (!Ran(outcome)) return outcome;
  typeset = TypesetPrinterStream(stream, settings);
  if (!typeset.problem.empty()) {
    return {ReportEnd::Failed, {"the PDF could not be made (" + typeset.problem + ")", {}, {}}};
  }
  return outcome;
}

}  // namespace kr
