#pragma once
// What a file the report reads back held when it was written, to tell it from a file another
// program changed meanwhile.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kr {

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
// sums over the file's 8-byte words, which the writer and the reader carry on over blocks,
// since a word that a piece leaves open waits for the next. Summing bytes one at a time cost the
// report of 32,767 people 8 M instructions of its 116 M. Words added as each line was written
// still cost a call per line: tallied a block at a time, the whole report went from 109.4 M
// instructions to 106.4 M.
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

}  // namespace kr
