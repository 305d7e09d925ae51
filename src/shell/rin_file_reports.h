#pragma once
// Reports for a whole file of RINs, back to back, and the common close of every report begun
// from the starting-individual menu.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "paf/paf_database.h"
#include "paf/records.h"
#include "report/index_of_names.h"
#include "report/run_settings.h"
#include "support/support_block.h"

namespace kr {

// One entry of a RIN file: numbers are separated by blanks, tabs, commas and line ends. An
// entry that is not a whole number (text, "12abc", a lone sign) is kept with is_number false so
// the caller can say it was skipped; numbers beyond 32 bits saturate, so they fail the range
// test like any other RIN outside the database.
struct RinEntry {
  std::string text;
  bool is_number = false;
  int64_t value = 0;
  std::string refusal;  // why a name that is no RIN stands for no one; empty otherwise
};

// An entry longer than this is no RIN of any database; it is refused whole, never cut to a
// number it does not hold.
inline constexpr size_t kLongestRinEntry = 64;
// All of a RIN file that is read: far more than any list of people, and a bound for a device
// or a pipe that never ends.
inline constexpr uint64_t kLargestRinFile = 16 << 20;

// The entries of a RIN file one at a time, so that each report runs as its entry is read and
// a file of any length holds no more than one entry in memory.
class RinEntryReader {
 public:
  // fd stays the caller's.
  explicit RinEntryReader(int fd) : fd_(fd) {}
  // The next entry; false at the end of the file, on a read error, at kLargestRinFile and on
  // Ctrl-C or SIGTERM (a read that waits on a pipe is interrupted too). problem() then says
  // why, and is empty at the end of the file or on an interrupt.
  bool Next(RinEntry& entry);
  const std::string& problem() const { return problem_; }

 private:
  int NextByte();

  int fd_;
  char buffer_[4096];
  size_t at_ = 0;
  size_t end_ = 0;
  uint64_t total_ = 0;
  bool done_ = false;
  std::string problem_;
};

// Why an entry cannot be reported, or empty when it can: not a number, outside 1 to the
// individual count, or a deleted record. The record of a RIN in range is read into record.
std::string RinEntryProblem(const RinEntry& entry, const PafDatabase& database,
                            int32_t individual_count, IndividualRecord& record);

// Asks for the input file (default INPUT.RIN, always below the database's directory) and runs
// one report per RIN in it. Entries that are no RIN of the database, and deleted records, are
// passed over without a question, so an unattended batch never stops; a line for each is
// printed after the last report. False when the file does not exist.
bool ReportsFromFile(PafDatabase& database, RunSettings& settings, IndividualRecord& record,
                     ElementBuffer& element, SupportBlock& block);

// "Hit <Enter>" on row 24, a key, a cleared screen. A paging key first pages through the
// report's lines; for the report of one starting individual (starting_rin, with its database
// and settings) R on a person's line then shows how that person is related to him or her.
void ReportFinish(PafDatabase* database = nullptr, RunSettings* settings = nullptr,
                  int32_t starting_rin = 0);

}  // namespace kr
