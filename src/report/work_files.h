#pragma once
// The work files of a report: text files of RINs in the database directory, one RIN per line
// written as a blank, the digits, a blank and CR LF. Readers take the numbers one after another;
// blanks and line ends only separate them.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"
#include "report/block_writer.h"
#include "report/byte_tally.h"

namespace kr {

// How a step of the report with its work files ended.
enum class WorkFileEnd {
  Done,
  Failed,   // an output could not be made or written
  Changed,  // a work file read back is not what the report wrote into it, or is gone
};

// What a report wrote into each of its work files, for the life of the report: meanwhile every
// work file read back must be one the report wrote, as it wrote it, or the reader says it was
// changed. Created and renamed files are entered, deleted ones forgotten. Without a ledger (a
// reader given a file it did not write) nothing is checked. One is kept at a time.
class WorkFileLedger {
 public:
  WorkFileLedger();
  ~WorkFileLedger();
  WorkFileLedger(const WorkFileLedger&) = delete;
  WorkFileLedger& operator=(const WorkFileLedger&) = delete;

 private:
  std::map<std::string, WorkFileCheck> written_;
};

// For a file the report writes and reads back through calls of its own (KR.IDX): what was
// written into it, kept while a ledger is, and whether what was read back is that. True when
// no ledger is kept.
void RecordWrittenFile(std::string_view directory, std::string_view name,
                       const WorkFileCheck& written);
bool ReadAsRecorded(std::string_view directory, std::string_view name, const WorkFileCheck& read);

struct WorkFileWriter {
  BlockWriter file;
  bool failed = false;
  std::string path;  // the directory and the name, as the ledger knows the file
  WorkFileCheck written;
};

// Creates the file anew, removing whatever had its name (see CreateFileInDirectory); failed is
// set when it cannot be created.
WorkFileWriter CreateWorkFile(std::string_view directory, std::string_view name);
void WriteWorkFileLine(WorkFileWriter& writer, int32_t rin);
// Failed when the file could not be created or a write failed.
WorkFileEnd CloseWorkFile(WorkFileWriter& writer);

// The file is read a block at a time and its numbers taken from the block, which costs a
// fraction of a call into the stream for every character (with the block writer, 111.2 M
// instructions down to 103.4 M on the 32k founder's whole report).
struct WorkFileReader {
  DosFile file;
  std::unique_ptr<char[]> block;
  const char* at = nullptr;
  const char* end = nullptr;
  // What was read of the file, and what the ledger says was written into it.
  WorkFileCheck read;
  bool ended = false;
  bool checked = false;
  std::optional<WorkFileCheck> written;
};

// file is null when the work file cannot be opened.
WorkFileReader OpenWorkFile(std::string_view directory, std::string_view name);
// The next number; false at the end of the file. A stretch that is not a number of 32 bits (a
// damaged file) is passed over rather than read as somebody.
bool ReadWorkFileNumber(WorkFileReader& reader, int32_t& number);
// After the last number: true when the file was read to its end and, while a ledger is kept,
// held what the report wrote into it; false when it could not be opened or read.
bool WorkFileReadAsWritten(const WorkFileReader& reader);

// The RINs from 1 to individual_count of a work file, in their order; nothing when it cannot be
// opened or was not read as written (the report made it just before, so it was removed or
// changed under the report). Only the expansion writes work files, and it writes valid RINs:
// anything else is damage and is passed over.
std::optional<std::vector<int32_t>> ReadValidRins(std::string_view directory,
                                                  std::string_view name,
                                                  int32_t individual_count);

// A work file holding one RIN.
WorkFileEnd WriteSingleRinWorkFile(std::string_view directory, std::string_view name, int32_t rin);
void DeleteWorkFile(std::string_view directory, std::string_view name);
// Replaces whatever had the name to.
WorkFileEnd RenameWorkFile(std::string_view directory, std::string_view from, std::string_view to);

}  // namespace kr
