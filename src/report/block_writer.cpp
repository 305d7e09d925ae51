#include "report/block_writer.h"

#include <cstdio>
#include <utility>

namespace kr {

BlockWriter::BlockWriter(DosFile file, size_t block_bytes, Tally tally)
    : file_(std::move(file)), tally_(tally) {
  if (!file_) return;
  block_.reset(new char[block_bytes]);
  capacity_ = block_bytes;
  // A block goes to the file in one write of its own: a buffer of the stream's in between
  // would only copy it once more.
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
}

bool BlockWriter::HandOver(std::string_view& bytes) {
  if (!file_) return false;
  if (used_ > 0 && fwrite_unlocked(block_.get(), 1, used_, file_.get()) != used_) return false;
  if (tally_ == Tally::Bytes) tallied_.Add({block_.get(), used_});
  used_ = 0;
  if (bytes.size() > capacity_) {
    if (fwrite_unlocked(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) return false;
    if (tally_ == Tally::Bytes) tallied_.Add(bytes);
    bytes = {};
  }
  return true;
}


bool BlockWriter::Close() {
  if (!file_) return true;
  std::string_view nothing;
  const bool written = HandOver(nothing);
  // fclose reports what the system held back: a full disk shows itself here at the latest.
  const bool closed = std::fclose(file_.release()) == 0;
  return written && closed;
}

}  // namespace kr
