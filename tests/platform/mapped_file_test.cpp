/*
 * Maps a real file and reads it through memory, first intact and then after it has been truncated
 * under the mapping. The fixture writes the file and opens the descriptor that the mappings are
 * made from. The tests check that the bytes survive closing that descriptor and moving the object.
 */
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "common/temp_directory.h"

namespace kr {
namespace {

class MappedFileTest : public ::testing::Test {
 protected:
  // Three pages and a bit, so that a cut leaves whole pages beyond the file's end.
  void SetUp() override {
    for (int i = 0; i < 3 * 4096 + 100; ++i) text_ += static_cast<char>('a' + i % 26);
    dir_.Write("DATA.DAT", text_);
    path_ = dir_.path() + "/DATA.DAT";
    fd_ = ::open(path_.c_str(), O_RDONLY);
    ASSERT_GE(fd_, 0);
  }
  void TearDown() override { ::close(fd_); }

  test::TempDirectory dir_;
  std::string text_;
  std::string path_;
  int fd_ = -1;
};

TEST_F(MappedFileTest, TheBytesAreTheFilesAndOutliveItsDescriptor) {
  MappedFile mapped(fd_, text_.size());
  ASSERT_TRUE(mapped.IsMapped());
  ::close(fd_);
  // TearDown closes fd_ as well, so it has to hold an open descriptor again.
  fd_ = ::open(path_.c_str(), O_RDONLY);
  const auto bytes = mapped.Bytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text_);
  EXPECT_FALSE(mapped.CutShort());

  MappedFile moved = std::move(mapped);
  EXPECT_FALSE(mapped.IsMapped());
  EXPECT_EQ(moved.Bytes()[3 * 4096], text_[3 * 4096]);
  EXPECT_FALSE(MappedFile(fd_, 0).IsMapped()) << "an empty file has nothing to map";
}

TEST_F(MappedFileTest, AFileCutShortReadsAsZerosInsteadOfEndingTheProgram) {
  MappedFile mapped(fd_, text_.size());
  ASSERT_TRUE(mapped.IsMapped());
  ASSERT_EQ(::truncate(path_.c_str(), 10), 0);
  // Reading through volatile makes the compiler perform each load, and it is the load itself that
  // meets the missing page.
  const volatile uint8_t* bytes = mapped.Bytes().data();
  // Offset 8197 lies in the third page, wholly beyond the 10 bytes that are left.
  EXPECT_EQ(bytes[2 * 4096 + 5], 0);
  EXPECT_TRUE(mapped.CutShort());
  EXPECT_EQ(bytes[0], 0) << "the whole file is zeros, not half of a record";
  EXPECT_EQ(bytes[text_.size() - 1], 0);
}

}  // namespace
}  // namespace kr
