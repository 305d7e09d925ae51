#pragma once
// The work files of a report: text files of RINs in the database directory, one RIN per line
// written as a blank, the digits, a blank and CR LF. Readers take the numbers one after another;
// blanks and line ends only separate them.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"
#include "report/block_writer.h"

namespace kr {

inline constexpr int kWorkFileFailed = -1;
// A work file read back is not what the report wrote into it, or is gone.
inline constexpr int kWorkFileChanged = -2;

// What a work file holds: its length, and a checksum of its numbers in their order. Another
// program that cuts a work file short, empties it or puts another file (or a hard link of one)
// under its name changes one of them; a change that leaves both alone leaves the report as it
// was. The numbers are hashed, not the bytes: an FNV hash of every byte made the report of
// 32,767 people 3 to 4 ms slower, a fifth of it.
struct WorkFileCheck {
  uint64_t bytes = 0;
  uint64_t sum = 14695981039346656037ULL;

  void AddNumber(int32_t number) {
    sum = (sum ^ static_cast<uint32_t>(number)) * 1099511628211ULL;
  }
  bool operator==(const WorkFileCheck&) const = default;
};

// The same for a file of text the report reads back as bytes (KR.IDX): Fletcher's two running
// sums over the file's 8-byte words, which the writer can carry on over lines and the reader
// over blocks, since a word that a piece leaves open waits for the next. Summing bytes one at a
// time cost the report of 32,767 people 8 M instructions of its 116 M, words about 1 M.
class ByteTally {
 public:
  void Add(std::string_view bytes) {
    size_ += bytes.size();
    const char* at = bytes.data();
    size_t left = bytes.size();
    if (open_ != 0) {
      const size_t taken = std::min<size_t>(8 - open_, left);
      word_ |= Load(at, taken) << (8 * open_);
      open_ += static_cast<unsigned>(taken);
      at += taken;
      left -= taken;
      if (open_ < 8) return;
      Sum(word_);
      open_ = 0;
    }
    for (; left >= 8; at += 8, left -= 8) Sum(Load(at, 8));
    word_ = Load(at, left);
    open_ = static_cast<unsigned>(left);
  }
  WorkFileCheck Check() const {
    uint64_t low = low_;
    uint64_t high = high_;
    if (open_ != 0) {
      low += word_;
      high += low;
    }
    return {size_, high * 0x9E3779B97F4A7C15ULL ^ low};
  }

 private:
  // count bytes as the low end of a little-endian word, so that a word is the same however
  // the pieces fell.
  static uint64_t Load(const char* at, size_t count) {
    uint64_t word = 0;
    std::memcpy(&word, at, count);
    if constexpr (std::endian::native == std::endian::big) {
      word = __builtin_bswap64(word) >> (8 * (8 - count) % 64);
    }
    return word;
  }
  void Sum(uint64_t word) {
    low_ += word;
    high_ += low_;
  }

  uint64_t size_ = 0;
  uint64_t low_ = 0;
  uint64_t high_ = 0;
  uint64_t word_ = 0;
  unsigned open_ = 0;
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
// 0, or kWorkFileFailed when the file could not be created or a write failed.
int CloseWorkFile(WorkFileWriter& writer);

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
int WriteSingleRinWorkFile(std::string_view directory, std::string_view name, int32_t rin);
void DeleteWorkFile(std::string_view directory, std::string_view name);
// Replaces whatever had the name to.
int RenameWorkFile(std::string_view directory, std::string_view from, std::string_view to);

}  // namespace kr
