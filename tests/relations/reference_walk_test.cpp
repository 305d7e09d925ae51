// The report compared with an independent in-memory account of the same walk, on a few
// hundred seeded families, byte for byte: the report file, and for some the printer stream.
#include "relations/reference_walk.h"

#include <gtest/gtest.h>

#include <string>

#include "common/key_when_waited_for.h"
#include "common/random_family.h"
#include "common/temp_directory.h"
#include "platform/clock.h"
#include "platform/presenter.h"
#include "platform/printer_stream.h"
#include "platform/text_screen.h"
#include "relations/report_driver.h"
#include "report/report_output.h"

namespace kr {
namespace {

// Eight blocks of 25 families make seeds 1 to 200: block 0 takes 1 to 25 and block 7 takes 176 to
// 200.
constexpr uint32_t kBlocks = 8;
constexpr uint32_t kFamiliesPerBlock = 25;

// The first line where the two differ, with a little context, for a readable failure.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  // Searches from the byte before the difference, so that a newline at the differing byte itself
  // is not taken for the start of its line.
  const size_t line_start = expected.rfind('\n', at == 0 ? 0 : at - 1);
  const size_t from = line_start == std::string::npos ? 0 : line_start + 1;
  // substr throws when it starts past the end, hence the limit on from for the actual text.
  return "at byte " + std::to_string(at) + "\n  expected: " + expected.substr(from, 160) +
         "\n  actual:   " + actual.substr(std::min(from, actual.size()), 160);
}

class ReferenceWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must agree with the date text given to the reference in the test, "11-05-2031", because the
    // heading shows it.
    FixToday({2031, 11, 5});
    ClearScreen();
  }
  void TearDown() override {
    FixToday({0, 0, 0});
    SetPrinterName("");
  }

  void Write(const PafRecords& records) {
    ASSERT_TRUE(WritePafRecords(dir_.path(), records));
    // Starts from fresh settings, so margins and codes that Printer set for an earlier family do
    // not carry over. The database is opened after the records are written, and the counts are
    // taken from the opened database.
    settings_ = RunSettings();
    settings_.DatabaseDirectory = dir_.dos();
    database_ = OpenDatabase(dir_.dos());
    TakeRecordCounts(database_, settings_);
    settings_.OutputFile = dir_.dos() + "PRINT.DAT";
  }

  std::string ReportFile(int32_t rin) {
    settings_.Destination = kToReportFile;
    dir_.Write("PRINT.DAT", "");
    EXPECT_EQ(ReportRelatives(rin, database_, settings_, element_, block_).kind, ReportEnd::Made);
    return dir_.Read("PRINT.DAT");
  }

  std::string Printer(int32_t rin, const test::ReferencePrinter& paper) {
    settings_.Destination = kToPrinter;
    settings_.TopMargin = static_cast<int16_t>(paper.top_margin);
    settings_.BottomMargin = static_cast<int16_t>(paper.bottom_margin);
    settings_.LeftMargin = static_cast<int16_t>(paper.left_margin);
    settings_.PaperHeight = static_cast<int16_t>(paper.paper_height);
    settings_.Compressed = paper.compress_off.empty() ? 0 : -1;
    settings_.CompressOnCount = static_cast<int16_t>(paper.compress_on.size());
    for (size_t i = 0; i < paper.compress_on.size() && i < settings_.CompressOnCodes.size(); ++i) {
      settings_.CompressOnCodes[i] = static_cast<uint8_t>(paper.compress_on[i]);
    }
    settings_.CompressOffCount = static_cast<int16_t>(paper.compress_off.size());
    for (size_t i = 0; i < paper.compress_off.size() && i < settings_.CompressOffCodes.size(); ++i) {
      settings_.CompressOffCodes[i] = static_cast<uint8_t>(paper.compress_off[i]);
    }
    dir_.Write("printer.out", "");
    SetPrinterName(dir_.path() + "/printer.out");
    EXPECT_EQ(ReportRelatives(rin, database_, settings_, element_, block_).kind, ReportEnd::Made);
    EndReportOutput();
    SetPrinterName("");
    return dir_.Read("printer.out");
  }

  test::TempDirectory dir_;
  test::KeyWhenWaitedFor presenter_;
  // Declared after presenter_, which it refers to: members are built in this order and destroyed
  // in reverse.
  PresenterScope installed_{presenter_};
  PafDatabase database_;
  RunSettings settings_;
  IndividualRecord record_;
  ElementBuffer element_{};
  SupportBlock block_;
};

// Each instance takes its own block of seeds, so that the blocks run side by side.
class SeededFamilies : public ReferenceWalkTest, public ::testing::WithParamInterface<uint32_t> {};

// Writes each family to disk, then compares the program's report on the files with the reference's
// report on the same records in memory, for each starting individual.
TEST_P(SeededFamilies, ReportFileAndPrinterMatchTheReference) {
  const test::ReferencePrinter papers[] = {
      {},                     // the defaults: 66 lines, margins of 6, no left margin
      {0, 0, 4, 20, "\x0f", "\x12"},  // no top or bottom margin, short pages, compressed print
      // Codes holding a zero byte, of different lengths.
      {3, 2, 1, 12, std::string("\x1b\x00\x0f", 3), std::string("\x1b\x50\x00", 3)},
  };
  int reports = 0;
  size_t lines = 0;
  for (uint32_t seed = GetParam() * kFamiliesPerBlock + 1;
       seed <= (GetParam() + 1) * kFamiliesPerBlock; ++seed) {
    const test::RandomFamily family = test::MakeRandomFamily(seed);
    Write(family.records);
    for (int32_t rin : family.starting_rins) {
      const test::ReferenceReport reference =
          test::ReferenceRelatives(family.records, rin, "11-05-2031");
      const std::string expected = test::ReferenceReportFile(reference);
      const std::string actual = ReportFile(rin);
      // Stops at the first mismatch and names the seed and RIN, which is enough to make the same
      // family again.
      ASSERT_EQ(expected, actual) << "family seed " << seed << ", starting RIN " << rin << ": "
                                  << FirstDifference(expected, actual);
      ++reports;
      lines += reference.lines.size();
      // Every fourth seed goes to the printer as well.
      if (seed % 4 != 0) continue;
      // The three papers take turns: seed 4 uses papers[1], seed 8 papers[2] and seed 12
      // papers[0]. A block of 25 seeds holds at least six multiples of four, so it meets each
      // paper.
      const test::ReferencePrinter& paper = papers[seed / 4 % 3];
      const std::string printed = test::ReferencePrinterBytes(reference, paper);
      const std::string actual_printed = Printer(rin, paper);
      ASSERT_EQ(printed, actual_printed) << "printer, family seed " << seed << ", starting RIN "
                                         << rin << ": " << FirstDifference(printed, actual_printed);
    }
  }
  // Families of a few lone individuals would show nothing.
  EXPECT_GT(lines, 50u * reports);
}

// The end of Range is left out, so the parameters are 0 to 7.
INSTANTIATE_TEST_SUITE_P(Blocks, SeededFamilies, ::testing::Range(0u, kBlocks));

}  // namespace
}  // namespace kr
