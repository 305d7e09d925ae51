#pragma once
// The starting individuals of a file of RINs, read an entry at a time, and why an entry cannot
// be reported.
#include <cstdint>
#include <string>

#include "family/family_tree.h"
#include "paf/paf_database.h"
#include "paf/records.h"
#include "platform/outcome.h"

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

// Whether an entry can be reported and, when not, why; the problem's name is the entry as
// written, the part a row too narrow for it cuts.
enum class EntryEnd {
  Reportable,
  NoOne,          // a name that stands for no one, or for several
  NotARin,        // not a number
  NotInDatabase,  // outside 1 to the individual count
  Deleted,        // a deleted record, or a person the tree does not hold
};
using EntryOutcome = Outcome<EntryEnd>;

// The record of a RIN in range is read into record.
EntryOutcome CheckRinEntry(const RinEntry& entry, const PafDatabase& database,
                           int32_t individual_count, IndividualRecord& record);
// The same for a family tree: outside 1 to its person count, or a person it does not hold.
EntryOutcome CheckRinEntry(const RinEntry& entry, const FamilyTree& tree);

}  // namespace kr
