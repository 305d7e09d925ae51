#pragma once
// A database directory built by the PAF writer, run settings pointing at it, and readable
// forms of what a report wrote: the printer stream with its control bytes spelled out, the
// report file checked to end every line with CR LF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/golden_file.h"
#include "common/temp_directory.h"
#include "common/family_builder.h"
#include "paf/paf_database.h"
#include "common/headless_presenter.h"
#include "platform/printer_stream.h"
#include "platform/text_screen.h"
#include "report/report_output.h"
#include "report/run_settings.h"

namespace kr::test {

// CR LF becomes a line end; every other control byte is shown as <code>, so a form feed reads
// <12> and a lone LF <10>.
inline std::string ReadableBytes(const std::string& bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      text += '\n';
      ++i;
    } else if (byte < 32 || byte == 127 || byte == 255) {
      text += "<" + std::to_string(byte) + ">";
    } else {
      text += static_cast<char>(byte);
    }
  }
  return text;
}

class ReportFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetColours(7, 1);
    ClearScreen();
    SetPrinterName(dir.path() + "/printer.out");
    settings.DatabaseDirectory = dir.dos();
    settings.OutputFile = dir.dos() + "PRINT.DAT";
  }
  void TearDown() override {
    EndReportOutput();
    SetPrinterName("");
  }

  void WriteDatabase() {
    ASSERT_TRUE(family.Write(dir.path()));
    database = OpenDatabase(dir.dos());
    settings.IndividualCount = static_cast<int32_t>(family.plan().individuals.size());
    settings.MarriageCount = static_cast<int32_t>(family.plan().marriages.size());
  }
  void WriteWorkFile(const std::string& name, const std::vector<int32_t>& rins) {
    std::string bytes;
    for (int32_t rin : rins) bytes += " " + std::to_string(rin) + " \r\n";
    dir.Write(name, bytes);
  }
  std::string PrinterText() const { return ReadableBytes(dir.Read("printer.out")); }
  std::string ReportFileText() const { return ReadableBytes(dir.Read("PRINT.DAT")); }
  // Rows 1 to rows of the screen, one line each.
  static std::string ScreenRows(int rows) {
    std::string text;
    std::vector<std::string> lines = ScreenLines();
    for (int r = 0; r < rows; ++r) text += lines[r] + "\n";
    return text;
  }

  // A screen that is shown, as at a terminal, so that the report's screen lines are drawn.
  HeadlessPresenter presenter;
  PresenterScope presenter_installed{presenter};
  TempDirectory dir;
  FamilyBuilder family;
  // Opened by WriteDatabase.
  PafDatabase database;
  RunSettings settings;
};

}  // namespace kr::test
