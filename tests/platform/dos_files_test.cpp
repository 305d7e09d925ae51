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

// Every answer comes from the disk as it is now: a name looked up while missing, then made in
// another case, then in its own; directories missing or in another case on the way.
TEST(DosFilesTest, ChangesOnDiskAreSeenAtOnce) {
  test::TempDirectory dir;
  std::filesystem::create_directory(dir.path() + "/Paf");
  const std::string name = dir.path() + "/PAF\\WORK.DAT";
  EXPECT_EQ(HostPath(name), dir.path() + "/Paf/WORK.DAT");
  EXPECT_FALSE(OpenDosFile(name, FileOp::OpenRead));
  dir.Write("Paf/work.dat", "lower");
  EXPECT_EQ(HostPath(name), dir.path() + "/Paf/work.dat");
  EXPECT_TRUE(OpenDosFile(name, FileOp::OpenRead));
  std::filesystem::create_directory(dir.path() + "/Paf/WORK.DAT");
  EXPECT_EQ(HostPath(name), dir.path() + "/Paf/WORK.DAT");
  EXPECT_FALSE(OpenDosFile(name, FileOp::OpenRead)) << "a directory is no file";
  EXPECT_FALSE(DeleteDosFile(name));
  EXPECT_EQ(HostPath(dir.path() + "/PAF/NEW/DEEPER/X.DAT\\"),
            dir.path() + "/Paf/NEW/DEEPER/X.DAT/");
  EXPECT_EQ(HostPath(dir.path() + "/paf/../PAF/./work.dat"), dir.path() + "/Paf/../Paf/./work.dat");
}

// A fresh creation replaces the contents under the spelling found on disk; a file with other
// names, or one reached through a link, is cut to nothing in place as Create does.
TEST(DosFilesTest, FreshCreationReplacesContentsAndKeepsLinks) {
  test::TempDirectory dir;
  dir.Write("spouse.dat", "old contents");
  {
    DosFile out = CreateFreshDosFile(dir.dos() + "SPOUSE.DAT");
    ASSERT_TRUE(out);
    std::fputs("new", out.get());
  }
  EXPECT_EQ(dir.Read("spouse.dat"), "new");
  EXPECT_FALSE(dir.Exists("SPOUSE.DAT"));

  dir.Write("shared.dat", "shared");
  std::filesystem::create_hard_link(dir.path() + "/shared.dat", dir.path() + "/OTHER.DAT");
  dir.Write("target.dat", "target");
  std::filesystem::create_symlink(dir.path() + "/target.dat", dir.path() + "/LINK.DAT");
  for (const char* name : {"OTHER.DAT", "LINK.DAT"}) {
    DosFile out = CreateFreshDosFile(dir.dos() + name);
    ASSERT_TRUE(out) << name;
    std::fputs("x", out.get());
  }
  EXPECT_EQ(dir.Read("shared.dat"), "x");
  EXPECT_EQ(dir.Read("target.dat"), "x");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/LINK.DAT"));

  dir.Write("INDIV2.DAT", "keep");
  EXPECT_FALSE(CreateFreshDosFile(dir.dos() + "indiv2.dat"));
  EXPECT_EQ(dir.Read("INDIV2.DAT"), "keep");
  SetFileFailureHook([](FileOp op, const std::string&) { return op == FileOp::Create; });
  EXPECT_FALSE(CreateFreshDosFile(dir.dos() + "SPOUSE.DAT"));
  SetFileFailureHook(nullptr);
  EXPECT_EQ(dir.Read("spouse.dat"), "new");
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
