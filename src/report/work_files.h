#pragma once
// The work files of a report: text files of RINs in the database directory, one RIN per line
// written as a blank, the digits, a blank and CR LF. Readers take the numbers one after another;
// blanks and line ends only separate them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"
#include "report/block_writer.h"

namespace kr {

inline constexpr int kWorkFileFailed = -1;

struct WorkFileWriter {
  BlockWriter file;
  bool failed = false;
};

// Creates the file anew, removing whatever had its name (see CreateFileInDirectory); failed is
// set when it cannot be created.
WorkFileWriter CreateWorkFile(std::string_view directory, std::string_view name);
void WriteWorkFileLine(WorkFileWriter& writer, int32_t rin);
// 0, or kWorkFileFailed when the file could not be created or a write failed.
int CloseWorkFile(WorkFileWriter& writer);

// The file is read a block at a time and its numbers taken from the block, which costs a
// fraction of a call into the stream for every character.
struct WorkFileReader {
  DosFile file;
  std::unique_ptr<char[]> block;
  const char* at = nullptr;
  const char* end = nullptr;
};

// file is null when the work file cannot be opened.
WorkFileReader OpenWorkFile(std::string_view directory, std::string_view name);
// The next number; false at the end of the file. A stretch that is not a number of 32 bits (a
// damaged file) is passed over rather than read as somebody.
bool ReadWorkFileNumber(WorkFileReader& reader, int32_t& number);

// The RINs from 1 to individual_count of a work file, in their order; nothing when it cannot be
// opened (the report made it just before, so it was removed under the report). Only the
// expansion writes work files, and it writes valid RINs: anything else is damage and is passed
// over.
std::optional<std::vector<int32_t>> ReadValidRins(std::string_view directory,
                                                  std::string_view name,
                                                  int32_t individual_count);

// A work file holding one RIN.
int WriteSingleRinWorkFile(std::string_view directory, std::string_view name, int32_t rin);
void DeleteWorkFile(std::string_view directory, std::string_view name);
// Replaces whatever had the name to.
int RenameWorkFile(std::string_view directory, std::string_view from, std::string_view to);

}  // namespace kr
