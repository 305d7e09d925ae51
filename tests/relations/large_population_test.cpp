// The founder's report of the generated 32,767-person population, held fixed by checksums: the
// report file, the printer stream, the screen lines and the last screen. A change to the speed
// of the walk, the listing or the index must leave every one of these bytes as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/plan_writer.h"
#include "common/screen_rows.h"
#include "common/golden_file.h"
#include "common/temp_directory.h"
#include "common/generated_population.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "common/headless_presenter.h"
#include "platform/printer_stream.h"
#include "platform/text_screen.h"
#include "relations/report_driver.h"
#include "report/report_output.h"

namespace kr {
namespace {

constexpr int kPopulation = 32767;

// FNV-1a, 64 bits: enough to see any change, and short enough to read.
std::string Checksum(std::string_view label, const std::string& bytes) {
  uint64_t hash = 14695981039346656037ULL;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(label) + ": " + std::to_string(bytes.size()) + " bytes, FNV-1a 64 " + hex +
         "\n";
}

class LargePopulationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FixToday({2026, 12, 23});
    ClearScreen();
    ASSERT_TRUE(WritePafDatabase(dir_.path(), MakePopulation(kPopulation).plan));
    settings_.DatabaseDirectory = dir_.dos();
    database_ = OpenDatabase(dir_.dos());
    TakeRecordCounts(database_, settings_);
  }
  void TearDown() override {
    FixToday({0, 0, 0});
    SetPrinterName("");
  }

  ReportEnd Report() {
    return ReportRelatives(kFirstFounder, database_, settings_, element_, block_).kind;
  }

  test::TempDirectory dir_;
  HeadlessPresenter presenter_;
  PresenterScope installed_{presenter_};
  PafDatabase database_;
  RunSettings settings_;
  IndividualRecord record_;
  ElementBuffer element_{};
  SupportBlock block_;
};

TEST_F(LargePopulationTest, FounderReportIsByteForByteAsBefore) {
  // The screen lines as the command line's standard output receives them.
  std::string screen_lines;
  {
    const LineTranscript to_lines(
        [&](std::string_view line) { screen_lines += Cp437ToUtf8(line) + "\n"; });
    settings_.Destination = kToReportFile;
    settings_.OutputFile = dir_.dos() + "PRINT.DAT";
    dir_.Write("PRINT.DAT", "");
    ASSERT_EQ(Report(), ReportEnd::Made);
  }
  std::string last_screen;
  for (int row = 1; row <= kScreenRows; ++row) last_screen += RowText(row) + "\n";

  // The printer with the default page and a left margin, so that page breaks and margins show.
  settings_.Destination = kToPrinter;
  settings_.LeftMargin = 3;
  dir_.Write("printer.out", "");
  SetPrinterName(dir_.path() + "/printer.out");
  ASSERT_EQ(Report(), ReportEnd::Made);
  EndReportOutput();
  SetPrinterName("");

  const std::string checksums = Checksum("report file", dir_.Read("PRINT.DAT")) +
                                Checksum("printer stream", dir_.Read("printer.out")) +
                                Checksum("screen lines", screen_lines) +
                                Checksum("last screen", last_screen);
  // Written when the report was first held fixed.
  test::ExpectGoldenFile("relations/golden/founder_32k_checksums.txt", checksums);
}

}  // namespace
}  // namespace kr
