#include "report/memory_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace kr {
namespace {

std::string ReadAll(const DosFile& file) {
  std::string text;
  char buffer[7];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
    text.append(buffer, got);
  }
  return text;
}

void Write(std::string_view name, std::string_view text) {
  DosFile file = CreateMemoryFile(name);
  ASSERT_TRUE(file);
  ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file.get()), text.size());
}

// Names as a DOS directory has them: one file whatever the letter case; a rename replaces
// its target; a file is read back as written, across the stream's own buffer.
TEST(MemoryFilesTest, NamesBehaveAsInADirectoryAndBytesComeBackAsWritten) {
  DeleteAllMemoryFiles();
  Write("CHILDREN.DAT", " 12 \r\n 3 \r\n 40000 \r\n");
  Write("parents.dat", "old");
  EXPECT_EQ(ReadAll(OpenMemoryFile("children.dat")), " 12 \r\n 3 \r\n 40000 \r\n");
  ASSERT_TRUE(RenameMemoryFile("Children.Dat", "PARENTS.DAT"));
  EXPECT_FALSE(OpenMemoryFile("CHILDREN.DAT"));
  EXPECT_EQ(ReadAll(OpenMemoryFile("PARENTS.DAT")), " 12 \r\n 3 \r\n 40000 \r\n");
  EXPECT_FALSE(RenameMemoryFile("CHILDREN.DAT", "PARENTS.DAT"));
  Write("EMPTY.DAT", "");
  EXPECT_EQ(ReadAll(OpenMemoryFile("EMPTY.DAT")), "");
  EXPECT_TRUE(DeleteMemoryFile("EMPTY.DAT"));
  EXPECT_FALSE(DeleteMemoryFile("EMPTY.DAT"));
  DeleteAllMemoryFiles();
  EXPECT_FALSE(OpenMemoryFile("PARENTS.DAT"));
}

// A stream open on a file whose name goes (a report ended by a signal in mid-write) still
// has its bytes.
TEST(MemoryFilesTest, AStreamOutlivesTheNameOfItsFile) {
  DeleteAllMemoryFiles();
  DosFile writer = CreateMemoryFile("KR.IDX");
  Write("OTHER.DAT", "kept");
  DosFile reader = OpenMemoryFile("OTHER.DAT");
  DeleteAllMemoryFiles();
  EXPECT_GE(std::fputs("SMITH, Ann - d\r\n", writer.get()), 0);
  EXPECT_EQ(std::fflush(writer.get()), 0);
  EXPECT_EQ(ReadAll(reader), "kept");
}

}  // namespace
}  // namespace kr
