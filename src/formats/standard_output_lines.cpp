#include "formats/standard_output_lines.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/cp437.h"

namespace kr {
namespace {

constexpr size_t kBlockBytes = 65536;

}  // namespace

StandardOutputLines::StandardOutputLines(bool& gone, bool& lost, bool utf8)
    : gone_(gone),
      lost_(lost),
      line_at_a_time_(::isatty(::fileno(stdout)) != 0),
      utf8_(utf8),
      block_(new char[kBlockBytes]) {
  flush_at_exit_.emplace([this] { Flush(); });
}

void StandardOutputLines::Line(std::string_view text) {
  if (gone_) return;
  // Room for the longest UTF-8 form of the line, its line end and one byte more.
  const size_t room = 3 * text.size() + 2;
  if (room > kBlockBytes - used_) Flush();
  if (room > kBlockBytes) {
    const std::string line = (utf8_ ? std::string(text) : Cp437ToUtf8(text)) + '\n';
    Hand(line.data(), line.size());
    return;
  }
  char* end = block_.get() + used_;
  if (utf8_) {
    end = std::copy(text.begin(), text.end(), end);
  } else {
    end = WriteCp437AsUtf8(end, text);
  }
  *end++ = '\n';
  used_ = static_cast<size_t>(end - block_.get());
  if (line_at_a_time_) Flush();
}

void StandardOutputLines::Flush() {
  Hand(block_.get(), used_);
  used_ = 0;
}

void StandardOutputLines::Hand(const char* bytes, size_t size) {
  if (gone_ || size == 0) return;
  if (fwrite_unlocked(bytes, 1, size, stdout) != size ||
      (line_at_a_time_ && std::fflush(stdout) != 0)) {
    lost_ = errno != EPIPE;
    gone_ = true;
  }
}

}  // namespace kr
