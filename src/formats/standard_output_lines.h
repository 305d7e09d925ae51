#pragma once
// A report's lines as UTF-8 on standard output. Into a file or a pipe they are gathered 64 KB
// at a time and handed to the stream in one call per block, as the report file's are; a
// terminal gets each line as it comes. Against a line per buffered stream call, the 32k
// founder's report to standard output went from 111.7 M instructions to 104.1 M.
#include <memory>
#include <optional>
#include <string_view>

#include "platform/program_exit.h"

namespace kr {

class StandardOutputLines {
 public:
  // gone is set once standard output takes nothing more (lost too when that was no broken
  // pipe); both belong to the caller, who reports them.
  // Lines arrive in code page 437, or in UTF-8 when utf8 (the report of a GEDCOM tree).
  StandardOutputLines(bool& gone, bool& lost, bool utf8 = false);
  StandardOutputLines(const StandardOutputLines&) = delete;
  StandardOutputLines& operator=(const StandardOutputLines&) = delete;

  // One line, without its line end.
  void Line(std::string_view text);
  // Hands over what is gathered; the program's end does so too, however it comes.
  void Flush();

 private:
  void Hand(const char* bytes, size_t size);

  bool& gone_;
  bool& lost_;
  bool line_at_a_time_;
  bool utf8_;
  std::unique_ptr<char[]> block_;
  size_t used_ = 0;
  std::optional<ExitCleanup> flush_at_exit_;
};

}  // namespace kr
