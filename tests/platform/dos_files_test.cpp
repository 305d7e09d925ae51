#include "platform/dos_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/temp_directory.h"

namespace kr {
namespace {

TEST(DosFilesTest, NamesMatchExactlyThenIgnoringCase) {
  test::TempDirectory dir;
  std::filesystem::create_directory(dir.path() + "/Paf");
  dir.Write("Paf/indiv2.dat", "x");
  std::string upper = dir.path() + "/PAF\\INDIV2.DAT";
  EXPECT_EQ(HostPath(upper), dir.path() + "/Paf/indiv2.dat");
  dir.Write("Paf/INDIV2.DAT", "y");
  EXPECT_EQ(HostPath(upper), dir.path() + "/Paf/INDIV2.DAT");
  dir.Write("Paf/b.txt", "");
  dir.Write("Paf/B.TXT2", "");
  dir.Write("Paf/B.tXt", "");
  EXPECT_EQ(HostPath(dir.path() + "\\paf\\b.TXT"), dir.path() + "/Paf/B.tXt");
}

TEST(DosFilesTest, DriveLettersMapThroughTheDriveTable) {
  test::TempDirectory dir;
  dir.Write("X.DAT", "");
  EXPECT_EQ(HostPath("C:\\TMP"), HostPath("/tmp"));
  EXPECT_EQ(HostPath("Q:\\X.DAT"), "");
  MountDrive('Q', dir.path());
  EXPECT_EQ(HostPath("q:\\x.dat"), dir.path() + "/X.DAT");
  EXPECT_TRUE(DriveExists('Q'));
  EXPECT_FALSE(DriveExists('R'));
  MountDrive('Q', "");
}

TEST(DosFilesTest, NewFilesKeepTheGivenSpellingAndExistingOnesAreReplaced) {
  test::TempDirectory dir;
  dir.Write("print.dat", "old");
  {
    DosFile out = OpenDosFile(dir.dos() + "PRINT.DAT", FileOp::Create);
    ASSERT_TRUE(out);
    std::fputs("new", out.get());
  }
  EXPECT_EQ(dir.Read("print.dat"), "new");
  { DosFile out = OpenDosFile(dir.dos() + "KR.IDX", FileOp::Append); }
  EXPECT_TRUE(dir.Exists("KR.IDX"));
}

TEST(DosFilesTest, TheDatabaseFilesAreNeverWrittenRenamedOrDeleted) {
  test::TempDirectory dir;
  for (const char* name : {"INDIV2.DAT", "marr2.dat", "Name2.Dat"}) {
    dir.Write(name, "keep");
    std::string dos = dir.dos() + name;
    EXPECT_FALSE(OpenDosFile(dos, FileOp::Create)) << name;
    EXPECT_FALSE(OpenDosFile(dos, FileOp::Append)) << name;
    EXPECT_FALSE(DeleteDosFile(dos)) << name;
    EXPECT_FALSE(RenameDosFile(dos, dir.dos() + "OTHER")) << name;
    EXPECT_TRUE(OpenDosFile(dos, FileOp::OpenRead)) << name;
    EXPECT_EQ(dir.Read(name), "keep");
  }
}

TEST(DosFilesTest, RenameReplacesNothingAndTheFailureHookRefuses) {
  test::TempDirectory dir;
  dir.Write("A.DAT", "a");
  dir.Write("B.DAT", "b");
  EXPECT_FALSE(RenameDosFile(dir.dos() + "A.DAT", dir.dos() + "B.DAT"));
  EXPECT_EQ(dir.Read("B.DAT"), "b");
  SetFileFailureHook([](FileOp op, const std::string& path) {
    return op == FileOp::Append && path.ends_with("KR.IDX");
  });
  EXPECT_FALSE(OpenDosFile(dir.dos() + "KR.IDX", FileOp::Append));
  EXPECT_TRUE(OpenDosFile(dir.dos() + "A.DAT", FileOp::Append));
  SetFileFailureHook(nullptr);
  EXPECT_TRUE(OpenDosFile(dir.dos() + "KR.IDX", FileOp::Append));
}

}  // namespace
}  // namespace kr
