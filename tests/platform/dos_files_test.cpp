#include "platform/dos_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <set>

#include "common/refused_file_calls.h"
#include "common/temp_directory.h"

namespace kr {
namespace {

TEST(DosFilesTest, NamesMatchExactlyThenIgnoringCase) {
  test::TempDirectory dir;
  std::filesystem::create_directory(dir.path() + "/Paf");
  dir.Write("Paf/indiv2.dat", "x");
  std::string upper = dir.path() + "/PAF\\INDIV2.DAT";
  EXPECT_EQ(HostPath(upper), dir.path() + "/Paf/indiv2.dat");
  // Both spellings now exist, and the exact one must win over the one found before.
  dir.Write("Paf/INDIV2.DAT", "y");
  EXPECT_EQ(HostPath(upper), dir.path() + "/Paf/INDIV2.DAT");
  dir.Write("Paf/b.txt", "");
  dir.Write("Paf/B.TXT2", "");
  // Both b.txt and B.tXt match when case is ignored, and neither is exact. The expected one sorts
  // first by byte value, as 'B' (0x42) comes before 'b' (0x62). B.TXT2 must not match, being
  // longer.
  dir.Write("Paf/B.tXt", "");
  EXPECT_EQ(HostPath(dir.path() + "\\paf\\b.TXT"), dir.path() + "/Paf/B.tXt");
}

// The names of a held directory answer as the disk would: the same spellings are opened,
// made, renamed over and removed, and the directory ends the same, file by file.
TEST(DosFilesTest, HeldNamesGiveWhatTheDiskGives) {
  // Runs one series of steps and returns their results as a single text, so that the runs with and
  // without held names can be compared at once.
  auto run = [](bool held) {
    test::TempDirectory dir;
    dir.Write("b.dat", "lower b");
    dir.Write("B.Dat", "mixed b");
    dir.Write("c.DAT", "old c");
    const std::string directory = dir.path() + "/";
    // An optional lets the same code run with or without the names held, and lets the holding end
    // before the directory is listed.
    std::optional<DirectoryNamesHeld> names;
    if (held) names.emplace(directory);
    std::string log;
    auto text_of = [&](const char* name) {
      DosFile file = OpenFileInDirectory(directory, name);
      if (!file) return std::string("none");
      char bytes[32] = {};
      return std::string(bytes, std::fread(bytes, 1, sizeof bytes, file.get()));
    };
    // Takes the file by value, so it is closed on return and its text is on disk before the next
    // step reads it.
    auto write = [](DosFile file, const char* text) {
      if (!file) return false;
      std::fputs(text, file.get());
      return true;
    };
    log += text_of("B.DAT") + "|";
    log += std::to_string(write(CreateFileInDirectory(directory, "NEW.DAT"), "new")) + "|";
    log += text_of("new.dat") + "|";
    // The target matches c.DAT, so that file is replaced and keeps its own spelling. This is why
    // the final list shows c.DAT and not C.DAT.
    log += std::to_string(RenameInDirectory(directory, "new.dat", "C.DAT")) + "|";
    log += text_of("c.dat") + "|" + text_of("NEW.DAT") + "|";
    log += std::to_string(write(CreateFileInDirectory(directory, "New.Dat"), "again")) + "|";
    log += std::to_string(write(AppendFileInDirectory(directory, "App.Dat"), "app")) + "|";
    // The second spelling must find App.Dat and add to it, which gives "append" and not a second
    // file.
    log += std::to_string(write(AppendFileInDirectory(directory, "APP.DAT"), "end")) + "|";
    log += text_of("app.dat") + "|";
    // The first delete takes B.Dat, which uncovers b.dat for the next read. The second takes
    // b.dat, and the third finds nothing and gives 0.
    log += std::to_string(DeleteFileInDirectory(directory, "b.DAT")) + "|";
    log += text_of("B.DAT") + "|";
    log += std::to_string(DeleteFileInDirectory(directory, "B.DAT")) + "|";
    log += std::to_string(DeleteFileInDirectory(directory, "B.DAT")) + "|";
    log += std::to_string(ReplaceFileInDirectory(directory, "Cfg.Txt", "one")) + "|";
    log += std::to_string(ReplaceFileInDirectory(directory, "CFG.TXT", "two")) + "|";
    log += text_of("cfg.txt");
    names.reset();
    // Directory iteration has no fixed order, so a set sorts the names before they are logged.
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      left.insert(entry.path().filename().string());
    }
    for (const std::string& name : left) log += " " + name;
    return log;
  };
  const std::string from_disk = run(false);
  EXPECT_EQ(run(true), from_disk);
  // The run from disk is also compared with a fixed text, so a fault shared by both runs would
  // still be found.
  EXPECT_EQ(from_disk, "mixed b|1|new|1|new|none|1|1|1|append|1|lower b|1|0|1|1|two"
                       " App.Dat Cfg.Txt New.Dat c.DAT");
}

// Every answer comes from the disk as it is now: a name looked up while missing, then made in
// another case, then in its own; directories missing or in another case on the way.
TEST(DosFilesTest, ChangesOnDiskAreSeenAtOnce) {
  test::TempDirectory dir;
  std::filesystem::create_directory(dir.path() + "/Paf");
  const std::string name = dir.path() + "/PAF\\WORK.DAT";
  // The directory is found in its own spelling, while the missing file keeps the one asked for.
  EXPECT_EQ(HostPath(name), dir.path() + "/Paf/WORK.DAT");
  EXPECT_FALSE(OpenDosFile(name, FileOp::OpenRead));
  dir.Write("Paf/work.dat", "lower");
  EXPECT_EQ(HostPath(name), dir.path() + "/Paf/work.dat");
  EXPECT_TRUE(OpenDosFile(name, FileOp::OpenRead));
  // The directory has the exact spelling, so it hides work.dat: the name leads to it, and opening
  // and deleting are refused instead of falling back to the file.
  std::filesystem::create_directory(dir.path() + "/Paf/WORK.DAT");
  EXPECT_EQ(HostPath(name), dir.path() + "/Paf/WORK.DAT");
  EXPECT_FALSE(OpenDosFile(name, FileOp::OpenRead)) << "a directory is no file";
  EXPECT_FALSE(DeleteDosFile(name));
  // From the first missing directory on, the parts keep their given spelling and only the
  // backslash changes, even at the end.
  EXPECT_EQ(HostPath(dir.path() + "/PAF/NEW/DEEPER/X.DAT\\"),
            dir.path() + "/Paf/NEW/DEEPER/X.DAT/");
  // The parts "." and ".." stay in the path, while the names around them are still matched to Paf.
  EXPECT_EQ(HostPath(dir.path() + "/paf/../PAF/./work.dat"), dir.path() + "/Paf/../Paf/./work.dat");
}

// What the program makes in a directory others write to replaces the name under the spelling
// found there; a link or a second name planted under it is removed, never written through.
TEST(DosFilesTest, FilesMadeInADirectoryReplaceTheNameAndNeverWriteThroughLinks) {
  test::TempDirectory dir;
  dir.Write("spouse.dat", "old contents");
  {
    DosFile out = CreateFileInDirectory(dir.dos(), "SPOUSE.DAT");
    ASSERT_TRUE(out);
    std::fputs("new", out.get());
  }
  EXPECT_EQ(dir.Read("spouse.dat"), "new");
  EXPECT_FALSE(dir.Exists("SPOUSE.DAT"));

  dir.Write("shared.dat", "shared");
  std::filesystem::create_hard_link(dir.path() + "/shared.dat", dir.path() + "/OTHER.DAT");
  dir.Write("target.dat", "target");
  std::filesystem::create_symlink(dir.path() + "/target.dat", dir.path() + "/LINK.DAT");
  std::filesystem::create_symlink(dir.path() + "/nowhere.dat", dir.path() + "/DANGLING.DAT");
  for (const char* name : {"OTHER.DAT", "LINK.DAT", "DANGLING.DAT"}) {
    EXPECT_FALSE(AppendFileInDirectory(dir.dos(), name)) << name;
    DosFile out = CreateFileInDirectory(dir.dos(), name);
    ASSERT_TRUE(out) << name;
    std::fputs("x", out.get());
  }
  EXPECT_EQ(dir.Read("shared.dat"), "shared");
  EXPECT_EQ(dir.Read("target.dat"), "target");
  EXPECT_FALSE(dir.Exists("nowhere.dat"));
  for (const char* name : {"OTHER.DAT", "LINK.DAT", "DANGLING.DAT"}) {
    EXPECT_FALSE(std::filesystem::is_symlink(dir.path() + "/" + name)) << name;
    EXPECT_EQ(dir.Read(name), "x") << name;
  }
  EXPECT_TRUE(AppendFileInDirectory(dir.dos(), "LINK.DAT"));

  std::filesystem::create_symlink(dir.path() + "/target.dat", dir.path() + "/KINREL.CFG");
  EXPECT_TRUE(ReplaceFileInDirectory(dir.dos(), "kinrel.cfg", "settings"));
  EXPECT_EQ(dir.Read("KINREL.CFG"), "settings");
  EXPECT_EQ(dir.Read("target.dat"), "target");
  std::filesystem::create_symlink(dir.path() + "/target.dat", dir.path() + "/READ.DAT");
  EXPECT_FALSE(OpenFileInDirectory(dir.dos(), "READ.DAT"));
  EXPECT_TRUE(OpenFileInDirectory(dir.dos(), "kinrel.cfg"));

  EXPECT_TRUE(RenameInDirectory(dir.dos(), "OTHER.DAT", "link.dat"));
  EXPECT_EQ(dir.Read("LINK.DAT"), "x");
  EXPECT_EQ(dir.Read("target.dat"), "target");
  EXPECT_TRUE(DeleteFileInDirectory(dir.dos(), "READ.DAT"));
  EXPECT_TRUE(dir.Exists("target.dat"));

  dir.Write("INDIV2.DAT", "keep");
  EXPECT_FALSE(CreateFileInDirectory(dir.dos(), "indiv2.dat"));
  EXPECT_FALSE(ReplaceFileInDirectory(dir.dos(), "indiv2.dat", "x"));
  EXPECT_EQ(dir.Read("INDIV2.DAT"), "keep");
  {
    // A directory that may not be written to: the old name stays, as the new file is not made.
    const test::RefusedFileCalls unwritable([](test::FileCall op, const std::string&) {
      return op == test::FileCall::Create || op == test::FileCall::Delete;
    });
    EXPECT_FALSE(CreateFileInDirectory(dir.dos(), "SPOUSE.DAT"));
  }
  EXPECT_EQ(dir.Read("spouse.dat"), "new");
}

// A named pipe under a file's name would hold the program at the open; a link that leads
// nowhere would have a new file made at its target.
TEST(DosFilesTest, ReadingTakesPlainFilesAndWritingRefusesALinkToNothing) {
  test::TempDirectory dir;
  // Asserted, because without the pipe the open below would fail merely for want of a file and
  // prove nothing.
  ASSERT_EQ(mkfifo((dir.path() + "/KINREL.CFG").c_str(), 0600), 0);
  EXPECT_FALSE(OpenDosFile(dir.dos() + "KINREL.CFG", FileOp::OpenRead));
  // A device is no plain file either; this one would supply bytes without end.
  EXPECT_FALSE(OpenDosFile("/dev/zero", FileOp::OpenRead));
  std::filesystem::create_symlink(dir.path() + "/nowhere", dir.path() + "/REPORT.TXT");
  EXPECT_FALSE(OpenDosFile(dir.dos() + "REPORT.TXT", FileOp::Create));
  EXPECT_FALSE(OpenDosFile(dir.dos() + "REPORT.TXT", FileOp::Append));
  EXPECT_FALSE(dir.Exists("nowhere"));
  // The link can still be deleted under its name, although writing through it is refused.
  EXPECT_TRUE(DeleteDosFile(dir.dos() + "REPORT.TXT"));
  EXPECT_FALSE(std::filesystem::is_symlink(dir.path() + "/REPORT.TXT"));
}

TEST(DosFilesTest, DriveLettersMapThroughTheDriveTable) {
  test::TempDirectory dir;
  dir.Write("X.DAT", "");
  // Drive C stands for the root of the host's file system, and TMP is matched to tmp without
  // regard to case.
  EXPECT_EQ(HostPath("C:\\TMP"), HostPath("/tmp"));
  // A drive that is not in the table gives an empty path.
  EXPECT_EQ(HostPath("Q:\\X.DAT"), "");
  MountDrive('Q', dir.path());
  EXPECT_EQ(HostPath("q:\\x.dat"), dir.path() + "/X.DAT");
  EXPECT_TRUE(DriveExists('Q'));
  EXPECT_FALSE(DriveExists('R'));
  // Clears the entry, so that later tests do not find Q leading to this test's directory.
  MountDrive('Q', "");
}

TEST(DosFilesTest, NewFilesKeepTheGivenSpellingAndExistingOnesAreReplaced) {
  test::TempDirectory dir;
  dir.Write("print.dat", "old");
  {
    // The old file is found in small letters, so its contents are replaced and its spelling stays.
    DosFile out = OpenDosFile(dir.dos() + "PRINT.DAT", FileOp::Create);
    ASSERT_TRUE(out);
    std::fputs("new", out.get());
  }
  EXPECT_EQ(dir.Read("print.dat"), "new");
  { DosFile out = OpenDosFile(dir.dos() + "KR.IDX", FileOp::Append); }
  // Opening for append is enough to make the missing file, under the spelling given.
  EXPECT_TRUE(dir.Exists("KR.IDX"));
}

TEST(DosFilesTest, TheDatabaseFilesAreNeverWrittenRenamedOrDeleted) {
  test::TempDirectory dir;
  // Three different spellings show that the protection does not depend on case.
  for (const char* name : {"INDIV2.DAT", "marr2.dat", "Name2.Dat"}) {
    dir.Write(name, "keep");
    std::string dos = dir.dos() + name;
    EXPECT_FALSE(OpenDosFile(dos, FileOp::Create)) << name;
    EXPECT_FALSE(OpenDosFile(dos, FileOp::Append)) << name;
    EXPECT_FALSE(DeleteDosFile(dos)) << name;
    EXPECT_FALSE(RenameInDirectory(dir.dos(), name, "OTHER")) << name;
    EXPECT_FALSE(DeleteFileInDirectory(dir.dos(), name)) << name;
    // Reading stays allowed, and the contents checked next show that the refused calls changed
    // nothing.
    EXPECT_TRUE(OpenDosFile(dos, FileOp::OpenRead)) << name;
    EXPECT_EQ(dir.Read(name), "keep");
  }
}

// A refused open is no file, and is not taken for a missing file to be made instead.
TEST(DosFilesTest, ARefusedOpenGivesNoFile) {
  test::TempDirectory dir;
  dir.Write("A.DAT", "a");
  {
    const test::RefusedFileCalls refused([](test::FileCall op, const std::string& path) {
      return op == test::FileCall::Append && path.ends_with("KR.IDX");
    });
    EXPECT_FALSE(OpenDosFile(dir.dos() + "KR.IDX", FileOp::Append));
    EXPECT_TRUE(OpenDosFile(dir.dos() + "A.DAT", FileOp::Append));
  }
  EXPECT_FALSE(dir.Exists("KR.IDX"));
  EXPECT_TRUE(OpenDosFile(dir.dos() + "KR.IDX", FileOp::Append));
}

}  // namespace
}  // namespace kr
