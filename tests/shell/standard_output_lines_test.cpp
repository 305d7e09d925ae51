#include "formats/standard_output_lines.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/temp_directory.h"
#include "platform/cp437.h"

namespace kr {
namespace {

// Standard output into a file for the length of a test.
class StandardOutputIntoFile {
 public:
  explicit StandardOutputIntoFile(const std::string& path) {
    std::fflush(stdout);
    saved_ = ::dup(STDOUT_FILENO);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
  }
  ~StandardOutputIntoFile() {
    std::fflush(stdout);
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
  }

 private:
  int saved_ = -1;
};

// Lines of every length arrive whole and in order, across many blocks and past the size of one.
TEST(StandardOutputLinesTest, LinesOfAnyLengthArriveInOrderAsUtf8) {
  test::TempDirectory dir;
  const std::string long_line(30000, '\x82');
  std::string expected;
  bool gone = false;
  bool lost = false;
  {
    const StandardOutputIntoFile into(dir.path() + "/out.txt");
    StandardOutputLines lines(gone, lost);
    for (int i = 0; i < 3000; ++i) {
      const std::string line = std::to_string(i) + ". SMITH, John \x9C";
      lines.Line(line);
      expected += Cp437ToUtf8(line) + "\n";
      if (i % 1000 == 999) {
        lines.Line(long_line);
        expected += Cp437ToUtf8(long_line) + "\n";
      }
    }
    lines.Line("");
    expected += "\n";
    lines.Flush();
  }
  EXPECT_FALSE(gone);
  EXPECT_FALSE(lost);
  EXPECT_EQ(dir.Read("out.txt"), expected);
}

}  // namespace
}  // namespace kr
