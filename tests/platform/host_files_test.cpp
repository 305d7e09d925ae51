#include "platform/host_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "common/temp_directory.h"

namespace kr {
namespace {

namespace fs = std::filesystem;

size_t EntriesIn(const std::string& directory) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(directory), fs::directory_iterator()));
}

TEST(HostFilesTest, AFileIsReplacedWholeAndALinkAtItsNameIsReplacedNotFollowed) {
  test::TempDirectory dir;
  dir.Write("victim", "precious");
  fs::create_symlink(dir.path() + "/victim", dir.path() + "/out");
  EXPECT_EQ(ReplaceHostFile(dir.path() + "/out", "new"), "");
  EXPECT_EQ(dir.Read("victim"), "precious");
  EXPECT_FALSE(fs::is_symlink(dir.path() + "/out"));
  EXPECT_EQ(dir.Read("out"), "new");
  EXPECT_EQ(EntriesIn(dir.path()), 2u);

  EXPECT_EQ(ReplaceHostFile(dir.path() + "/missing/out", "x"), "no such directory");
  EXPECT_EQ(ReplaceHostFile(dir.path(), "x"), "it is a directory");
}

// What is not committed goes: when its owner gives up, and when the program ends meanwhile.
TEST(HostFilesTest, ANewFileOrDirectoryNotPutInPlaceLeavesNothing) {
  test::TempDirectory dir;
  dir.Write("out", "old");
  {
    const HostDirectory directory(dir.path());
    StagedFile file(directory.fd(), "out");
    ASSERT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.Write("half"));
    const StagedDirectory staged(dir.path() + "/db");
    ASSERT_TRUE(staged.IsMade());
    EXPECT_EQ(EntriesIn(dir.path()), 3u);
  }
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
  EXPECT_EQ(dir.Read("out"), "old");

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const HostDirectory directory(dir.path());
    StagedFile file(directory.fd(), "out");
    const StagedDirectory staged(dir.path() + "/db");
    file.Write("half");
    EndProgram(3);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
  EXPECT_EQ(dir.Read("out"), "old");
}

TEST(HostFilesTest, ADirectoryIsPutInPlaceWithItsFiles) {
  test::TempDirectory dir;
  StagedDirectory staged(dir.path() + "/db");
  ASSERT_TRUE(staged.IsMade());
  EXPECT_EQ(ReplaceHostFile(staged.Path() + "/A.DAT", "a"), "");
  EXPECT_EQ(staged.Commit(), "");
  EXPECT_EQ(dir.Read("db/A.DAT"), "a");
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

TEST(HostFilesTest, TheUserDirectoryIsAnAbsoluteXdgPathElseBelowHome) {
  const struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {{"/x/cache", "/home/u", "/x/cache/kinrel"},
               {"relative", "/home/u", "/home/u/.cache/kinrel"},
               {nullptr, "/home/u", "/home/u/.cache/kinrel"},
               {nullptr, "relative", ""}};
  const std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  for (const Case& c : cases) {
    if (c.xdg) {
      setenv("XDG_CACHE_HOME", c.xdg, 1);
    } else {
      unsetenv("XDG_CACHE_HOME");
    }
    setenv("HOME", c.home, 1);
    EXPECT_EQ(UserDirectory("XDG_CACHE_HOME", ".cache"), c.expected);
  }
  unsetenv("XDG_CACHE_HOME");
  setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
}  // namespace kr
