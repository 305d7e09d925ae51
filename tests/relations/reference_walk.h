#pragma once
// A second, independent account of the relatives report, kept in memory: sets of RINs are
// vectors instead of work files, and the titles, codes and names have their own small
// functions here. It walks the decoded records the PAF writer wrote, so that what the program
// reads back from the files can be compared with it line for line.
//
// It knows the two mended walks of the program: a chain of children or marriages ends where it
// comes back to a link it has passed, and a marriage without a valid spouse still leads on to
// the individual's (or parent's) next marriage.
#include <cstdint>
#include <string>
#include <vector>

#include "paf/paf_writer.h"

namespace kr::test {

// One report as the lines it gives. kind tells how the printer takes each one: the heading
// below the top margin, blocks of title or count lines without a page check, person and index
// lines each counted with a page check, and the index start on a new page without a title.
struct ReferenceLine {
  enum class Kind { Heading, Block, Person, IndexTitle, IndexLine };
  Kind kind;
  std::string text;
};

struct ReferenceReport {
  std::vector<ReferenceLine> lines;  // empty for a deleted starting individual
};

// The report of starting_rin over records (element 0 of each table unused); date is MM-DD-YYYY.
ReferenceReport ReferenceRelatives(const PafRecords& records, int32_t starting_rin,
                                   const std::string& date);

// The bytes the report file receives: every line with CR LF.
std::string ReferenceReportFile(const ReferenceReport& report);

struct ReferencePrinter {
  int top_margin = 6;
  int bottom_margin = 6;
  int left_margin = 0;
  int paper_height = 66;
  std::string compress_on;   // sent before the top margin when printing compressed
  std::string compress_off;  // sent before the index when printing compressed
};

// The bytes the printer receives, the closing form feed included.
std::string ReferencePrinterBytes(const ReferenceReport& report, const ReferencePrinter& printer);

}  // namespace kr::test
