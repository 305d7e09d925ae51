#include "tree/open_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "common/temp_directory.h"
#include "tree/gedcom_tree_source.h"
#include "tree/snapshot_directory.h"
#include "tree/tree_reader.h"
#include "tree_text.h"

namespace kr {
namespace {

namespace fs = std::filesystem;

const char* const kSmallTree =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Søren /Kierkegård/\n1 SEX M\n1 BIRT\n2 DATE 5 MAY 1813\n"
    "2 PLAC København, Danmark\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Regine /Olsen/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Anna /Kierkegård/\n1 FAMC @F1@\n2 PEDI foster\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE 1840\n"
    "0 TRLR\n";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A cache of the test's own, and GEDCOM files dated back as a file in use is.
class OpenTreeTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_CACHE_HOME", (dir_.path() + "/cache").c_str(), 1); }
  void TearDown() override { unsetenv("XDG_CACHE_HOME"); }

  std::string WriteGedcom(const std::string& text, int age_s = 3600) {
    const std::string path = dir_.path() + "/tree.ged";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(age_s));
    return path;
  }
  std::string SnapshotPath(const std::string& gedcom) const {
    return dir_.path() + "/cache/kinrel/trees/" + SnapshotName(fs::canonical(gedcom).string());
  }

  test::TempDirectory dir_;
};

TEST_F(OpenTreeTest, TheSecondOpenUsesTheSnapshotAndGivesTheSameTree) {
  const std::string path = WriteGedcom(kSmallTree);
  const OpenedTree first = OpenGedcomTree(path);
  ASSERT_TRUE(first.tree) << first.problem;
  EXPECT_FALSE(first.from_snapshot);
  EXPECT_EQ(first.cache_problem, "");
  const OpenedTree second = OpenGedcomTree(path);
  ASSERT_TRUE(second.tree);
  EXPECT_TRUE(second.from_snapshot);
  EXPECT_EQ(test::TreeText(*second.tree), test::TreeText(*first.tree));
  EXPECT_EQ(second.tree->FindPerson("I3"), 2);

  struct stat status {};
  ASSERT_EQ(::stat((dir_.path() + "/cache/kinrel/trees").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((dir_.path() + "/cache/kinrel").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(SnapshotPath(path).c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(OpenTreeTest, ProgramsOpeningOneNewFileAtOnceEachGetItsTree) {
  std::string many = "0 HEAD\n";
  for (int p = 1; p <= 3000; ++p) {
    many += "0 @I" + std::to_string(p) + "@ INDI\n1 NAME Person /Number " + std::to_string(p) +
            "/\n1 FAMC @F" + std::to_string(p / 3 + 1) + "@\n";
  }
  for (int f = 1; f <= 1001; ++f) many += "0 @F" + std::to_string(f) + "@ FAM\n1 HUSB @I" + std::to_string(f) + "@\n";
  const std::string path = WriteGedcom(many + "0 TRLR\n");
  const std::string expected = test::TreeText(ReadGedcomTree(many).tree);
  std::vector<pid_t> children;
  for (int child = 0; child < 4; ++child) {
    const pid_t pid = fork();
    if (pid == 0) {
      const OpenedTree opened = OpenGedcomTree(path);
      _exit(opened.tree && test::TreeText(*opened.tree) == expected ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const OpenedTree after = OpenGedcomTree(path);
  ASSERT_TRUE(after.tree);
  EXPECT_TRUE(after.from_snapshot);
  EXPECT_EQ(test::TreeText(*after.tree), expected);
  // Nothing but the snapshot is left in the cache.
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir_.path() + "/cache/kinrel/trees")) {
    EXPECT_EQ(entry.path().string(), SnapshotPath(path));
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

TEST_F(OpenTreeTest, AChangedFileIsReadAgain) {
  const std::string path = WriteGedcom(kSmallTree);
  ASSERT_TRUE(OpenGedcomTree(path).tree);
  std::string changed = kSmallTree;
  changed.replace(changed.find("Regine"), 6, "Régine");
  WriteGedcom(changed, 1800);
  const OpenedTree reopened = OpenGedcomTree(path);
  ASSERT_TRUE(reopened.tree);
  EXPECT_FALSE(reopened.from_snapshot);
  EXPECT_EQ(reopened.tree->Text(reopened.tree->Person(1).given), "Régine");
}

TEST_F(OpenTreeTest, AFileWrittenJustNowGetsNoSnapshotUntilItHasSettled) {
  const std::string path = WriteGedcom(kSmallTree, 0);
  ASSERT_TRUE(OpenGedcomTree(path).tree);
  EXPECT_FALSE(fs::exists(SnapshotPath(path)));
  EXPECT_FALSE(OpenGedcomTree(path).from_snapshot);
}

TEST_F(OpenTreeTest, ADamagedSnapshotIsRebuilt) {
  const std::string path = WriteGedcom(kSmallTree);
  ASSERT_TRUE(OpenGedcomTree(path).tree);
  const std::string snapshot = SnapshotPath(path);
  const std::string good = ReadFile(snapshot);
  const std::string expected = test::TreeText(ReadGedcomTree(kSmallTree).tree);
  struct Damage {
    const char* what;
    std::string bytes;
  };
  std::string foreign = good;
  foreign[0] = 'X';
  std::string newer = good;
  newer[8] = static_cast<char>(newer[8] + 1);  // the version
  std::string header_changed = good;
  header_changed[100] = static_cast<char>(header_changed[100] ^ 0x40);
  const Damage damages[] = {{"empty", ""},
                            {"short", good.substr(0, 100)},
                            {"cut", good.substr(0, good.size() - 1)},
                            {"longer", good + "x"},
                            {"foreign", foreign},
                            {"another version", newer},
                            {"a changed header", header_changed}};
  for (const Damage& damage : damages) {
    std::ofstream(snapshot, std::ios::binary | std::ios::trunc) << damage.bytes;
    const OpenedTree opened = OpenGedcomTree(path);
    ASSERT_TRUE(opened.tree) << damage.what;
    EXPECT_FALSE(opened.from_snapshot) << damage.what;
    EXPECT_EQ(test::TreeText(*opened.tree), expected) << damage.what;
    // Rebuilt: the next open takes it.
    EXPECT_TRUE(OpenGedcomTree(path).from_snapshot) << damage.what;
  }
}

TEST_F(OpenTreeTest, DamagedTablesNeverLeadOutsideTheTree) {
  const std::string path = WriteGedcom(kSmallTree);
  ASSERT_TRUE(OpenGedcomTree(path).tree);
  const std::string snapshot = SnapshotPath(path);
  const std::string good = ReadFile(snapshot);
  // Every byte in turn, set to values that make numbers negative or huge.
  for (size_t at = 0; at < good.size(); ++at) {
    for (const char value : {'\xFF', '\x7F', '\x01'}) {
      std::string damaged = good;
      damaged[at] = value;
      std::ofstream(snapshot, std::ios::binary | std::ios::trunc) << damaged;
      const OpenedTree opened = OpenGedcomTree(path);
      ASSERT_TRUE(opened.tree);
      const GedcomTreeSource family(*opened.tree);
      std::vector<PartnerFamily> partners;
      std::vector<ChildFamily> parents;
      std::vector<FamilyChild> children;
      PersonFacts facts;
      for (int32_t p = 1; p <= family.PersonCount(); ++p) {
        family.Describe(p, facts);
        family.PartnerFamilies(p, partners);
        for (const PartnerFamily& f : partners) {
          ASSERT_TRUE(f.family >= 1 && f.family <= family.FamilyCount());
          ASSERT_TRUE(f.partner >= 0 && f.partner <= family.PersonCount());
        }
        family.ChildFamilies(p, parents);
        for (const ChildFamily& f : parents) ASSERT_TRUE(f.family >= 1 && f.family <= family.FamilyCount());
      }
      for (int32_t f = 1; f <= family.FamilyCount(); ++f) {
        family.Children(f, children);
        for (const FamilyChild& child : children) {
          ASSERT_TRUE(child.person >= 1 && child.person <= family.PersonCount());
        }
        for (int place : {kFirstPartner, kSecondPartner}) family.LaterFamilies(f, place, partners);
      }
      opened.tree->FindPerson("@I2@");
    }
  }
}

TEST_F(OpenTreeTest, NoLinkInTheCacheIsFollowed) {
  const std::string path = WriteGedcom(kSmallTree);
  const std::string target = dir_.path() + "/elsewhere";
  std::ofstream(target) << "keep";
  fs::create_directories(dir_.path() + "/cache/kinrel");
  fs::create_directory_symlink(dir_.path(), dir_.path() + "/cache/kinrel/trees");
  ASSERT_TRUE(OpenGedcomTree(path).tree);
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(dir_.path() + "/cache/kinrel/trees")));

  const std::string snapshot = SnapshotPath(path);
  fs::remove(snapshot);
  fs::create_symlink(target, snapshot);
  const OpenedTree opened = OpenGedcomTree(path);
  ASSERT_TRUE(opened.tree);
  EXPECT_FALSE(opened.from_snapshot);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(snapshot)));
  EXPECT_EQ(ReadFile(target), "keep");
}

// The directory that keeps a tree's settings and work files: one per GEDCOM file, private,
// below HOME when XDG_CACHE_HOME is no absolute path, never reached through a planted link.
TEST_F(OpenTreeTest, EachTreeHasAPrivateDirectoryOfItsOwnInTheCache) {
  const std::string path = WriteGedcom(kSmallTree);
  fs::create_directories(dir_.path() + "/other");
  std::ofstream(dir_.path() + "/other/tree.ged") << kSmallTree;
  const Result<std::string> here = TreeDirectory(path);
  const Result<std::string> there = TreeDirectory(dir_.path() + "/other/tree.ged");
  ASSERT_TRUE(here && there) << here.problem.Whole() << there.problem.Whole();
  EXPECT_EQ(*here.value, dir_.path() + "/cache/kinrel/" + SnapshotName(fs::canonical(path)));
  EXPECT_NE(*here.value, *there.value);
  EXPECT_EQ(fs::status(*here.value).permissions(), fs::perms::owner_all);

  fs::remove(*here.value);
  const std::string victim = dir_.path() + "/victim";
  fs::create_directory(victim);
  const fs::perms victim_permissions = fs::status(victim).permissions();
  fs::create_directory_symlink(victim, *here.value);
  ASSERT_TRUE(TreeDirectory(path));
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(*here.value)));
  EXPECT_EQ(fs::status(victim).permissions(), victim_permissions);

  const char* home = std::getenv("HOME");
  const std::string saved_home = home ? home : "";
  setenv("HOME", dir_.path().c_str(), 1);
  setenv("XDG_CACHE_HOME", "relative/ignored", 1);
  const Result<std::string> below_home = TreeDirectory(path);
  setenv("HOME", saved_home.c_str(), 1);
  ASSERT_TRUE(below_home) << below_home.problem.Whole();
  EXPECT_EQ(fs::path(*below_home.value).parent_path(), fs::path(dir_.path()) / ".cache" / "kinrel");

  fs::create_directories(dir_.path() + "/linked");
  fs::create_directory_symlink(victim, dir_.path() + "/linked/kinrel");
  setenv("XDG_CACHE_HOME", (dir_.path() + "/linked").c_str(), 1);
  const Result<std::string> refused = TreeDirectory(path);
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.problem.Whole().find("a link is not followed"), std::string::npos)
      << refused.problem.Whole();
  EXPECT_TRUE(fs::is_empty(victim));
  EXPECT_EQ(fs::status(victim).permissions(), victim_permissions);
}

TEST_F(OpenTreeTest, WithoutACacheTheTreeOpensAllTheSame) {
  const std::string path = WriteGedcom(kSmallTree);
  std::ofstream(dir_.path() + "/not_a_directory") << "x";
  setenv("XDG_CACHE_HOME", (dir_.path() + "/not_a_directory").c_str(), 1);
  const OpenedTree opened = OpenGedcomTree(path);
  ASSERT_TRUE(opened.tree) << opened.problem;
  EXPECT_EQ(opened.tree->PersonCount(), 3);
  EXPECT_NE(opened.cache_problem.find("cannot be made"), std::string::npos) << opened.cache_problem;
}

TEST_F(OpenTreeTest, WhatIsNoTreeIsSaid) {
  EXPECT_EQ(OpenGedcomTree(dir_.path() + "/missing.ged").problem,
            "the GEDCOM file cannot be opened: No such file or directory");
  EXPECT_EQ(OpenGedcomTree(dir_.path()).problem, "the GEDCOM file is not a plain file");
  EXPECT_EQ(OpenGedcomTree(WriteGedcom("")).problem, "the file is empty");
}

}  // namespace
}  // namespace kr
