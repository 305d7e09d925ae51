/*
 * Checks path splitting and existence tests that follow DOS rules on a Unix file system. PathPart
 * is tried on plain strings, while DirExists and FileExists are asked about a temporary directory,
 * mostly in another letter case than its names have on disk. Both existence calls answer -1 for
 * found and 0 for not found.
 */
#include "support/dos_services.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <utility>

#include "common/temp_directory.h"
#include "platform/dos_files.h"

namespace kr {
namespace {

TEST(DosServicesTest, ProgramPathIsTheRunningFile) {
  const std::string path = ProgramPath();
  EXPECT_EQ(path, std::filesystem::read_symlink("/proc/self/exe").string());
  // Holds only while the test program is built under this name.
  EXPECT_EQ(PathPart(6, path), "test_support");
  EXPECT_EQ(PathPart(3, path) + PathPart(6, path), path);
}

struct PathPartCase {
  std::string path;
  // In order: drive with colon, directory with its separators, the two joined, base name,
  // extension without its dot, full file name. Only the last dot of the file name divides, so
  // NAME.TAR.GZ gives NAME.TAR and GZ, and the dot in DIR.D\FILE does not count. A:NAME.X shows an
  // exception: with no directory, part 3 is empty although there is a drive.
  std::array<std::string, 6> parts;  // parts 1 to 6
};

TEST(DosServicesTest, PathPartSplitsAtEverySeparator) {
  const PathPartCase cases[] = {
      {"C:\\KINREL\\BIN\\KINREL.EXE",
       {"C:", "\\KINREL\\BIN\\", "C:\\KINREL\\BIN\\", "KINREL", "EXE", "KINREL.EXE"}},
      {"/usr/local/bin/kinrel", {"", "/usr/local/bin/", "/usr/local/bin/", "kinrel", "", "kinrel"}},
      {"D:/mixed\\dirs/NAME.TAR.GZ",
       {"D:", "/mixed\\dirs/", "D:/mixed\\dirs/", "NAME.TAR", "GZ", "NAME.TAR.GZ"}},
      {"A:NAME.X", {"A:", "", "", "NAME", "X", "NAME.X"}},
      {"DIR.D\\FILE", {"", "DIR.D\\", "DIR.D\\", "FILE", "", "FILE"}},
      {"C:\\DIR\\", {"C:", "\\DIR\\", "C:\\DIR\\", "", "", ""}},
      {"\\.profile", {"", "\\", "\\", "", "profile", ".profile"}},
      {"FILE.", {"", "", "", "FILE", "", "FILE."}},
      {"", {"", "", "", "", "", ""}},
  };
  for (const PathPartCase& c : cases) {
    for (int16_t part = 1; part <= 6; ++part) {
      EXPECT_EQ(PathPart(part, c.path), c.parts[part - 1]) << c.path << " part " << part;
    }
    // Numbers outside 1 to 6 give an empty string rather than a failure.
    for (int16_t part : {int16_t{0}, int16_t{7}, int16_t{-1}})
      EXPECT_EQ(PathPart(part, c.path), "");
  }
  // A file name of 1025 characters is over the limit and comes back empty, while the directory
  // before it is still returned; with one character less, 1024, the name comes back whole.
  const std::string long_name(1025, 'n');
  EXPECT_EQ(PathPart(6, "/bin/" + long_name), "");
  EXPECT_EQ(PathPart(3, "/bin/" + long_name), "/bin/");
  EXPECT_EQ(PathPart(6, "/bin/" + long_name.substr(1)), long_name.substr(1));
}

class ExistenceTest : public ::testing::Test {
 protected:
  // Data.Dir is a directory with an extension and README a file without one, so neither kind can
  // be told by its name.
  void SetUp() override {
    std::filesystem::create_directory(dir_.path() + "/Sub");
    std::filesystem::create_directory(dir_.path() + "/Data.Dir");
    dir_.Write("file.txt", "x");
    dir_.Write(".hidden", "x");
    dir_.Write("README", "x");
  }
  // A mounted drive would outlast the test, and other cases count on Q being absent.
  void TearDown() override { MountDrive('Q', ""); }

  // Joined without a separator, so dos() has to end with one.
  std::string In(const std::string& name) const { return dir_.dos() + name; }

  test::TempDirectory dir_;
};

TEST_F(ExistenceTest, DirExistsFollowsTheDosRules) {
  const std::pair<std::string, int16_t> cases[] = {
      {"", 0},
      {"\\", -1},
      {"/", -1},
      {"C:\\", -1},
      {"c:/", -1},
      {"C:x", -1},
      {"Q:\\", 0},
      {"1:\\", 0},
      {In("SUB"), -1},
      {In("sub\\"), -1},
      {In("Sub/"), -1},
      {In("DATA.DIR"), -1},
      {In("FILE.TXT"), 0},
      {In("FILE.TXT\\"), 0},
      {In("MISSING"), 0},
      {In("FILE.TXT\\INNER"), 0},
      {dir_.dos(), -1},
      {dir_.path(), -1},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(DirExists(path), expected) << path;
}

TEST_F(ExistenceTest, FileExistsFindsFilesHiddenOnesIncludedButNoDirectories) {
  // The explicit length 13 keeps the zero byte and the .BAK after it in the string. Such a name
  // must not be found, although file.txt, the part before the zero, exists.
  const std::pair<std::string, int16_t> cases[] = {
      {In("FILE.TXT"), -1},
      {In("file.txt\\"), -1},
      {In(".HIDDEN"), -1},
      {In("SUB"), 0},
      {In("DATA.DIR"), 0},
      {In("MISSING.TXT"), 0},
      {In("FILE.TXT\\X"), 0},
      {In(std::string("file.txt\0.BAK", 13)), 0},
      {dir_.dos(), 0},
      {"", 0},
      {"\\", 0},
      {"Q:\\FILE.TXT", 0},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(FileExists(name), expected) << name;
}

TEST_F(ExistenceTest, WildcardsInTheLastComponentMatchAsADirectorySearch) {
  struct WildcardCase {
    std::string pattern;
    int16_t file;
    int16_t directory;
  };
  // A question mark stands for one character here, so F?.TXT misses FILE.TXT while F?LE.TXT finds
  // it. README.* also finds the name without an extension, and SUB\* finds nothing because that
  // directory is empty.
  const WildcardCase cases[] = {
      {"*", -1, -1},
      {"*.*", -1, -1},
      {"*.TXT", -1, 0},
      {"F?LE.TXT", -1, 0},
      {"F?.TXT", 0, 0},
      {"FILE.TX?", -1, 0},
      {"README.*", -1, 0},
      {"S*", 0, -1},
      {"S?B", 0, -1},
      {"S?", 0, 0},
      {"*.DIR", 0, -1},
      {".H*", -1, 0},
      {"*Z*", 0, 0},
      {"SUB\\*", 0, 0},
      {"MISSING\\*.TXT", 0, 0},
      {"FILE.TXT\\*", 0, 0},
  };
  // Each pattern is put to both functions, so a file that matches must not count as a directory,
  // nor the reverse.
  for (const WildcardCase& c : cases) {
    EXPECT_EQ(FileExists(In(c.pattern)), c.file) << c.pattern;
    EXPECT_EQ(DirExists(In(c.pattern)), c.directory) << c.pattern;
  }
}

TEST_F(ExistenceTest, MountedDrivesAreSeenThroughTheirLetter) {
  MountDrive('Q', dir_.path());
  EXPECT_EQ(DirExists("Q:\\"), -1);
  EXPECT_EQ(DirExists("q:"), -1);
  EXPECT_EQ(DirExists("Q:\\SUB"), -1);
  EXPECT_EQ(FileExists("Q:\\FILE.TXT"), -1);
  EXPECT_EQ(FileExists("Q:*.TXT"), -1);
  // R was never mounted, so even its root does not exist.
  EXPECT_EQ(DirExists("R:\\"), 0);
}

}  // namespace
}  // namespace kr
