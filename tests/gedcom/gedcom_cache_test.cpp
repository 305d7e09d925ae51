// A GEDCOM file opened as a database: imported into the user's cache once, and again only when
// the file has changed.
#include "gedcom/gedcom_cache.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/temp_directory.h"
#include "paf/database_readers.h"
#include "paf/paf_database.h"

namespace kr {
namespace {

namespace fs = std::filesystem;

// One man named Smith, with the given name as the sole difference between two files. That name is
// therefore enough to tell which file a database was made from.
std::string Gedcom(const std::string& given) {
  return "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME " + given +
         " /Smith/\n1 SEX M\n0 TRLR\n";
}

// Gives each test a directory of its own with a tree.ged and an empty cache. The cache is found
// through an environment variable, which is state of the whole process, so it is set before the
// test body runs and removed after it.
class GedcomCacheTest : public ::testing::Test {
 protected:
  GedcomCacheTest() {
    setenv("XDG_CACHE_HOME", (dir_.path() + "/cache").c_str(), 1);
    dir_.Write("tree.ged", Gedcom("John"));
  }
  ~GedcomCacheTest() override { unsetenv("XDG_CACHE_HOME"); }
  std::string Tree() const { return dir_.path() + "/tree.ged"; }
  // Reads the given name of RIN 1 back from the imported database, which shows that the directory
  // holds usable files and whose data they are. The import must have succeeded: with an empty
  // directory the path would be the root.
  static std::string Given(const CachedGedcom& cached) {
    const PafDatabase database = OpenDatabase(cached.directory + "/");
    IndividualRecord record;
    ReadIndividual(database, 1, record);
    return ReadName(database, record.Given1);
  }

  test::TempDirectory dir_;
};

TEST_F(GedcomCacheTest, ImportsOnceAndAgainOnlyWhenTheFileChanged) {
  const CachedGedcom first = OpenCachedGedcom(Tree());
  ASSERT_EQ(first.problem, "");
  EXPECT_EQ(fs::path(first.directory).parent_path(), fs::path(dir_.path()) / "cache" / "kinrel");
  EXPECT_NE(first.summary.find("1 individual\n"), std::string::npos) << first.summary;
  EXPECT_EQ(Given(first), "John");

  const CachedGedcom again = OpenCachedGedcom(Tree());
  EXPECT_EQ(again.directory, first.directory);
  EXPECT_EQ(again.summary, "");

  // Touched but the same: no import.
  fs::last_write_time(Tree(), fs::last_write_time(Tree()) + std::chrono::hours(1));
  EXPECT_EQ(OpenCachedGedcom(Tree()).summary, "");

  dir_.Write("tree.ged", Gedcom("Johnny"));
  fs::last_write_time(Tree(), fs::last_write_time(Tree()) + std::chrono::hours(2));
  const CachedGedcom changed = OpenCachedGedcom(Tree());
  EXPECT_EQ(changed.directory, first.directory);
  EXPECT_NE(changed.summary, "");
  EXPECT_EQ(Given(changed), "Johnny");
  EXPECT_EQ(dir_.Read("tree.ged"), Gedcom("Johnny"));
}

// Another program rewriting the file while it is imported: the database kept is always the one
// made of the bytes whose hash the stamp holds, or the wrong tree would be reused for good.
TEST_F(GedcomCacheTest, AFileChangedDuringItsImportIsKeptUnderTheStampOfWhatWasImported) {
  const auto fnv1a = [](const std::string& bytes) {
    uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ULL;
    return hash;
  };
  // Large enough that reading it takes a while, so that the file is rewritten in the time
  // between two reads of it.
  std::string others;
  for (int i = 2; i < 4000; ++i) others += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME Kin /Other/\n";
  const auto tree = [&](const std::string& given) {
    std::string text = Gedcom(given);
    return text.insert(text.size() - std::string("0 TRLR\n").size(), others);
  };
  dir_.Write("tree.ged", tree("John"));
  std::atomic<bool> done{false};
  std::thread rewriter([&] {
    for (int turn = 0; !done; ++turn) {
      dir_.Write("next.ged", tree(turn % 2 == 0 ? "Johnny" : "Paul"));
      fs::rename(dir_.path() + "/next.ged", Tree());
    }
  });
  for (int run = 0; run < 40; ++run) {
    const CachedGedcom cached = OpenCachedGedcom(Tree());
    ASSERT_EQ(cached.problem, "");
    std::ifstream stamp(cached.directory + ".source");
    std::string line;
    for (int i = 0; i < 4; ++i) std::getline(stamp, line);
    const std::string given = Given(cached);
    EXPECT_EQ(std::stoull(line, nullptr, 16), fnv1a(tree(given)))
        << "run " << run << ": the database of " << given << " is kept under another stamp";
  }
  done = true;
  rewriter.join();
}

TEST_F(GedcomCacheTest, FilesOfOneNameInTwoDirectoriesGetADirectoryEach) {
  fs::create_directories(dir_.path() + "/other");
  dir_.Write("other/tree.ged", Gedcom("Paul"));
  const CachedGedcom here = OpenCachedGedcom(Tree());
  const CachedGedcom there = OpenCachedGedcom(dir_.path() + "/other/tree.ged");
  // The file name alone cannot be the key of the cache, or the second tree would replace the
  // first.
  EXPECT_NE(here.directory, there.directory);
  EXPECT_EQ(Given(here), "John");
  EXPECT_EQ(Given(there), "Paul");
}

TEST_F(GedcomCacheTest, AFileThatIsNoGedcomIsSaidAndLeavesNoDatabase) {
  dir_.Write("bad.ged", "PK\x03\x04 not a family tree");
  const CachedGedcom cached = OpenCachedGedcom(dir_.path() + "/bad.ged");
  // A failed open is told by an empty directory together with a problem text; a file that does not
  // exist is reported in the same way.
  EXPECT_EQ(cached.directory, "");
  EXPECT_NE(cached.problem.find("not a GEDCOM file"), std::string::npos) << cached.problem;
  EXPECT_NE(OpenCachedGedcom(dir_.path() + "/missing.ged").problem, "");
}

TEST_F(GedcomCacheTest, WithoutXdgCacheHomeTheCacheIsBelowHome) {
  const char* home = std::getenv("HOME");
  // Copied before setenv, since the pointer from getenv may no longer hold the old value after the
  // variable changes.
  const std::string saved = home ? home : "";
  setenv("HOME", dir_.path().c_str(), 1);
  // A relative path in this variable does not count under the XDG rules, so it must be treated as
  // if unset and the cache placed in .cache below HOME.
  setenv("XDG_CACHE_HOME", "relative/ignored", 1);
  const CachedGedcom cached = OpenCachedGedcom(Tree());
  setenv("HOME", saved.c_str(), 1);
  EXPECT_EQ(fs::path(cached.directory).parent_path(), fs::path(dir_.path()) / ".cache" / "kinrel");
}

// Links planted in the cache, or at the cache itself, lead nothing astray: a link at an entry's
// name (to another database), at its stamp or at its lock is replaced, and a cache directory that is a link is
// refused without a change to what it leads to.
TEST_F(GedcomCacheTest, LinksPlantedInTheCacheAreReplacedNotFollowed) {
  const CachedGedcom first = OpenCachedGedcom(Tree());
  ASSERT_EQ(first.problem, "");
  const fs::path cache = fs::path(dir_.path()) / "cache" / "kinrel";
  EXPECT_EQ(fs::status(cache).permissions(), fs::perms::owner_all);
  const fs::path entry = first.directory;
  dir_.Write("other.ged", Gedcom("Victim"));
  const CachedGedcom victim = OpenCachedGedcom(dir_.path() + "/other.ged");
  const std::string victim_names = dir_.Read(fs::relative(victim.directory, dir_.path()) / "NAME2.DAT");

  fs::remove_all(entry);
  fs::remove(entry.string() + ".source");
  dir_.Write("stamp-target", "kept");
  fs::create_symlink(dir_.path() + "/stamp-target", entry.string() + ".source");
  fs::create_directory_symlink(victim.directory, entry);
  fs::remove(entry.string() + ".lock");
  dir_.Write("lock-target", "kept");
  fs::create_symlink(dir_.path() + "/lock-target", entry.string() + ".lock");
  const CachedGedcom again = OpenCachedGedcom(Tree());
  ASSERT_EQ(again.problem, "");
  EXPECT_EQ(Given(again), "John");
  EXPECT_FALSE(fs::is_symlink(entry));
  EXPECT_FALSE(fs::is_symlink(entry.string() + ".lock"));
  EXPECT_EQ(dir_.Read("lock-target"), "kept");
  EXPECT_EQ(dir_.Read("stamp-target"), "kept");
  EXPECT_FALSE(fs::is_symlink(entry.string() + ".source"));
  EXPECT_EQ(dir_.Read(fs::relative(victim.directory, dir_.path()) / "NAME2.DAT"), victim_names);
  EXPECT_EQ(Given(victim), "Victim");

  fs::create_directory(dir_.path() + "/elsewhere");
  fs::permissions(dir_.path() + "/elsewhere", fs::perms::all);
  setenv("XDG_CACHE_HOME", (dir_.path() + "/linked").c_str(), 1);
  fs::create_directory(dir_.path() + "/linked");
  fs::create_directory_symlink(dir_.path() + "/elsewhere", dir_.path() + "/linked/kinrel");
  const CachedGedcom refused = OpenCachedGedcom(Tree());
  EXPECT_NE(refused.problem.find("a link is not followed"), std::string::npos) << refused.problem;
  EXPECT_EQ(fs::status(dir_.path() + "/elsewhere").permissions(), fs::perms::all);
  EXPECT_TRUE(fs::is_empty(dir_.path() + "/elsewhere"));
}

TEST(GedcomFileName, EndsInGedInAnyCase) {
  EXPECT_TRUE(IsGedcomFileName("tree.ged"));
  EXPECT_TRUE(IsGedcomFileName("C:\\TREES\\TREE.GED"));
  EXPECT_FALSE(IsGedcomFileName("tree.ged.bak"));
  EXPECT_FALSE(IsGedcomFileName("ged"));
  EXPECT_FALSE(IsGedcomFileName("family\\"));
}

// Reports of one GEDCOM file started together: one imports it, the others wait and open the
// same database, and none fails on the others' half-made directories.
TEST_F(GedcomCacheTest, ProgramsOpeningOneFileTogetherImportItOnce) {
  constexpr int kPrograms = 8;
  std::vector<pid_t> children;
  for (int i = 0; i < kPrograms; ++i) {
    // The children inherit the cache variable and the path of the tree, so all eight work on the
    // same cache directory.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const CachedGedcom cached = OpenCachedGedcom(Tree());
      const bool sound = cached.problem.empty() && Given(cached) == "John";
      // The exit status carries the result, as a failed check in a child would not reach the
      // parent's test: 0 for a database found ready, 10 for one imported here, 1 for a failure.
      // _exit skips the destructors and exit handlers, so no child removes the temporary directory
      // the others are still using.
      _exit(sound ? (cached.summary.empty() ? 0 : 10) : 1);
    }
    children.push_back(pid);
  }
  int imports = 0;
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 1);
    if (WEXITSTATUS(status) == 10) ++imports;
  }
  // Exactly one: none would mean the summary was lost, and two or more that the programs did not
  // wait for each other.
  EXPECT_EQ(imports, 1);
}

}  // namespace
}  // namespace kr
