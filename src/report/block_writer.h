#pragma once
// A file written a block at a time. A report writes a line per person to its report file, to
// KR.IDX and to its work files; handing each line to the stream cost more than the line's own
// bytes, so lines are gathered here and the stream, left without a buffer of its own, gets one
// call per block. Measured when it came, on the whole report of the generated 32k founder
// against a line per buffered fwrite: 111.2 M instructions down to 103.4 M, 100,000 stream
// calls down to about 100.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/dos_files.h"
#include "report/byte_tally.h"

namespace kr {

// A file read back as bytes (KR.IDX) tallies each block as it goes out.
enum class Tally { No, Bytes };

class BlockWriter {
 public:
  BlockWriter() = default;
  BlockWriter(DosFile file, size_t block_bytes, Tally tally = Tally::No);

  bool IsOpen() const { return file_ != nullptr; }
  // False when a block could not be written; the file stays open for Close to report.
  bool Write(std::string_view bytes) {
    if (bytes.size() > capacity_ - used_ && !HandOver(bytes)) return false;
    if (!bytes.empty()) {
      std::memcpy(block_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
    }
    return true;
  }
  // Writes what is gathered and closes the file; false when a write or the close failed, true
  // when no file was open.
  bool Close();
  // What was handed to the file so far (all of it once closed), when tallied.
  const ByteTally& Tallied() const { return tallied_; }

 private:
  // Writes the block, and bytes directly when they would not fit an empty block; false when
  // the stream refused. Leaves what is still to be gathered of bytes in bytes.
  bool HandOver(std::string_view& bytes);

  DosFile file_;
  std::unique_ptr<char[]> block_;
  size_t capacity_ = 0;
  size_t used_ = 0;
  Tally tally_ = Tally::No;
  ByteTally tallied_;
};

}  // namespace kr
