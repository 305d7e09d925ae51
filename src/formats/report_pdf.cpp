#include "formats/report_pdf.h"

#include <string>
#include <string_view>

#include "platform/printer_stream.h"

namespace kr {

int ReportPdf(int32_t starting_rin, PafDatabase& database, RunSettings& settings,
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
  const int result = ReportRelatives(starting_rin, database, settings, element, block);
  settings.Destination = destination;
  ChoosePrinter(std::move(printer));
  if (result != 0) return result;
  typeset = TypesetPrinterStream(stream, settings);
  return 0;
}

}  // namespace kr
