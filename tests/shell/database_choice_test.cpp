#include "menus/database_choice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/family_builder.h"
#include "common/refused_file_calls.h"
#include "common/temp_directory.h"
#include "paf/database_readers.h"
#include "platform/input.h"
#include "platform/pc_text.h"
#include "menus/recent_directories.h"
#include "ui/startup_menu_window.h"
#include "shell_test_support.h"

namespace kr {
namespace {

TEST(MoveToFront, KeepsTheOthersInOrderAndAtMostEight) {
  const std::vector<std::string> eight = {"A\\", "B\\", "C\\", "D\\", "E\\", "F\\", "G\\", "H\\"};
  const struct {
    const char* name;
    std::vector<std::string> before;
    std::string candidate;
    std::vector<std::string> after;
  } cases[] = {
      {"into an empty list", {}, "A\\", {"A\\"}},
      {"already first", {"A\\", "B\\"}, "A\\", {"A\\", "B\\"}},
      {"third moves to the front", {"A\\", "B\\", "C\\", "D\\", "E\\"}, "C\\",
       {"C\\", "A\\", "B\\", "D\\", "E\\"}},
      {"new with seven grows to eight",
       {eight.begin(), eight.end() - 1},
       "Z\\",
       {"Z\\", "A\\", "B\\", "C\\", "D\\", "E\\", "F\\", "G\\"}},
      {"new with eight drops the eighth", eight, "Z\\",
       {"Z\\", "A\\", "B\\", "C\\", "D\\", "E\\", "F\\", "G\\"}},
      {"last of eight moves up", eight, "H\\",
       {"H\\", "A\\", "B\\", "C\\", "D\\", "E\\", "F\\", "G\\"}},
      {"comparison is exact", {"A\\"}, "a\\", {"a\\", "A\\"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> recent = c.before;
    // Works in place: an entry equal to the candidate is taken out before the candidate goes to
    // the front, so no duplicate appears.
    MoveToFront(recent, c.candidate);
    EXPECT_EQ(recent, c.after);
  }
}

// The program sits in <root>/bin, so its list is <root>/bin/KINREL.CFG; databases live in
// directories of their own below root.
class ChooseDatabaseTest : public ::testing::Test {
 protected:
  // The list is written beside the program, so bin must exist before WriteList or ChooseDatabase
  // writes there.
  ChooseDatabaseTest() { std::filesystem::create_directories(root_.path() + "/bin"); }

  std::string Database(const std::string& name) {
    test::WriteFamilyDatabase(root_.path() + "/" + name);
    return ToCapitals(root_.path() + "/" + name + "\\");
  }
  void WriteList(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    root_.Write("bin/KINREL.CFG", text);
  }
  std::string ListFile() { return root_.Read("bin/KINREL.CFG"); }
  std::string Run(std::string_view tail = {}) {
    std::string chosen = "(left waiting)";
    test::RunUntilWaiting([&] {
      const std::optional<DatabaseOpening> opened =
          ChooseDatabase(window_, kMenuHint, block_, tail, program_path_);
      chosen = opened ? opened->directory : std::string();
    });
    return chosen;
  }

  test::ScriptedScreen screen_;
  // Must be declared before program_path_, whose initializer uses its path.
  test::TempDirectory root_;
  std::string program_path_ = root_.path() + "/bin/kinrel";
  MenuWindow window_ = StartupMenuWindow();
  SupportBlock block_;
};

TEST_F(ChooseDatabaseTest, ShowsTheRecentDirectoriesInTheWindow) {
  WriteList({"C:\\PAF\\FAMILY\\", "d:\\genealogy", "\\SMITHS\\"});
  EXPECT_EQ(Run(), "(left waiting)");
  test::ExpectGoldenScreen("database_window");
  // The window keeps its left edge at column 20 and its top at row 8, which the screen positions
  // in the other tests rely on: item 1 is on row 9, item 2 on row 10.
  EXPECT_EQ(window_.Left, 20);
  EXPECT_EQ(window_.Top, 8);
}

TEST_F(ChooseDatabaseTest, TypedDirectoryIsTakenInUpperCaseAndListedFirst) {
  const std::string database = Database("family");
  WriteList({"C:\\OLD\\"});
  screen_.keys().Type("1");
  screen_.AtWait([&] {
    // The prompt is 26 characters long, so the 27th column is the first cell after it.
    EXPECT_EQ(test::ScreenSlice(18, 25, 27), "Location of PAF database: ▓");
    screen_.keys().Type(root_.path() + "/family\r");  // lower case, without the final "\"
  });
  EXPECT_EQ(Run(), database);
  EXPECT_EQ(ListFile(), database + "\r\nC:\\OLD\\\r\n");
}

TEST_F(ChooseDatabaseTest, ChoosingTheThirdMovesItToTheFront) {
  const std::string database = Database("third");
  WriteList({"C:\\FIRST\\", "C:\\SECOND\\", database, "C:\\FOURTH\\", "C:\\FIFTH\\"});
  // Item 1 opens a typed directory and the list starts at item 2, so its third entry is key 4.
  screen_.keys().Type("4");
  EXPECT_EQ(Run(), database);
  EXPECT_EQ(ListFile(),
            database + "\r\nC:\\FIRST\\\r\nC:\\SECOND\\\r\nC:\\FOURTH\\\r\nC:\\FIFTH\\\r\n");
}

TEST_F(ChooseDatabaseTest, ATwelveLineListShowsAndKeepsItsFirstEight) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 12; ++i) lines.push_back("c:\\dir" + std::to_string(i));
  WriteList(lines);
  const std::string database = Database("family");
  screen_.keys().Type("1");
  screen_.AtWait([&] {
    EXPECT_EQ(test::ScreenSlice(17, 19, 42), "▓║ 9. C:\\DIR8\\                          ║▓");
    EXPECT_EQ(test::ScreenSlice(18, 25, 27), "Location of PAF database:  ");
    screen_.keys().Type(database + "\r");
  });
  EXPECT_EQ(Run(), database);
  std::string expected = database + "\r\n";
  // The new directory takes one of the eight places, so DIR8 drops out with DIR9 to DIR12. The
  // survivors are written back in capitals with a final backslash.
  for (int i = 1; i <= 7; ++i) expected += "C:\\DIR" + std::to_string(i) + "\\\r\n";
  EXPECT_EQ(ListFile(), expected);
}

TEST_F(ChooseDatabaseTest, EmptyAnswerIsTheRootAndIsTestedLikeAnyOther) {
  screen_.keys().Type("1\r");
  screen_.AtWait([&] {
    EXPECT_EQ(test::ScreenRow(1), "The directory you have selected does not contain NAME2.DAT.");
    EXPECT_EQ(test::ScreenRow(2), "");
    EXPECT_EQ(test::ScreenRow(3), "Hit any key to try again.");
    screen_.keys().Type("x");
  });
  // The key only dismisses the message. The window then comes back and waits, with no keys left to
  // answer it.
  EXPECT_EQ(Run(), "(left waiting)");
  EXPECT_EQ(test::ScreenSlice(8, 20, 40), "╔═ Where is the PAF database located? ═╗");
  // A refused answer must not create a list where there was none.
  EXPECT_FALSE(root_.Exists("bin/KINREL.CFG"));
}

TEST_F(ChooseDatabaseTest, MissingDirectoryIsSaidAndTheListStaysAsItWas) {
  WriteList({root_.path() + "/gone"});
  screen_.keys().Type("2");
  screen_.AtWait([&] {
    EXPECT_EQ(test::ScreenRow(1), "The directory you have selected does not exist.");
    EXPECT_EQ(test::ScreenRow(3), "Hit any key to try again.");
    // A function key counts as any key too.
    screen_.keys().Key(kKeyF1);
  });
  screen_.AtWait([&] { screen_.keys().Type("0"); });
  EXPECT_EQ(Run(), "");
  // The entry is still in lower case and without a final backslash, so the file was left untouched
  // and not written again with the same entries.
  EXPECT_EQ(ListFile(), root_.path() + "/gone\r\n");
}

// A directory refused after NAME2.DAT was found is said and leaves the list as it was, as a
// missing directory does.
TEST_F(ChooseDatabaseTest, ARefusedDatabaseIsSaidAndTheListStaysAsItWas) {
  const struct {
    const char* what;
    std::function<void(const std::string& directory)> damage;
    const char* first_row;
  } cases[] = {
      {"no INDIV2.DAT", [](const std::string& d) { std::filesystem::remove(d + "/INDIV2.DAT"); },
       "The directory you have selected does not contain INDIV2.DAT."},
      {"no MARR2.DAT", [](const std::string& d) { std::filesystem::remove(d + "/MARR2.DAT"); },
       "The directory you have selected does not contain MARR2.DAT."},
      {"a named pipe for INDIV2.DAT",
       [](const std::string& d) {
         std::filesystem::remove(d + "/INDIV2.DAT");
         ::mkfifo((d + "/INDIV2.DAT").c_str(), 0600);
       },
       "The INDIV2.DAT of the directory you have selected is not a plain file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = std::string("refused") + std::to_string(&c - cases);
    Database(name);
    c.damage(root_.path() + "/" + name);
    WriteList({"C:\\OLD\\"});
    screen_.keys().Type("1" + root_.path() + "/" + name + "\r");
    screen_.AtWait([&] {
      EXPECT_EQ(test::ScreenRow(1), c.first_row);
      screen_.keys().Type(" ");
    });
    screen_.AtWait([&] { screen_.keys().Type("0"); });
    EXPECT_EQ(Run(), "");
    EXPECT_EQ(ListFile(), "C:\\OLD\\\r\n");
  }
}

TEST_F(ChooseDatabaseTest, OverlongTypedDirectoryIsRefusedLikeAnyOther) {
  // A single name of 3000 characters is far past the 255 bytes common file systems allow. The
  // failed lookup has to end in the ordinary message, not in an exception.
  screen_.keys().Type("1" + std::string(3000, 'x') + "\r");
  screen_.AtWait([&] {
    EXPECT_EQ(test::ScreenRow(1), "The directory you have selected does not exist.");
    // The space dismisses the message and the 0 leaves the window.
    screen_.keys().Type(" 0");
  });
  EXPECT_EQ(Run(), "");
}

TEST_F(ChooseDatabaseTest, EscAndReturnToSystemLeave) {
  screen_.keys().Key(kKeyEsc);
  EXPECT_EQ(Run(), "");
  screen_.keys().Type("0");
  EXPECT_EQ(Run(), "");
}

TEST_F(ChooseDatabaseTest, CommandTailIsTriedFirstAndListed) {
  const std::string database = Database("family");
  // Leading blanks are dropped and the final slash gives way to a backslash. No keys are queued,
  // so opening the window would return the marker.
  EXPECT_EQ(Run("  " + root_.path() + "/family/"), database);
  EXPECT_EQ(ListFile(), database + "\r\n");
}

// A list read again from another current directory must still find it.
TEST_F(ChooseDatabaseTest, ARelativeDirectoryIsRememberedFromTheRoot) {
  const std::string database = Database("family");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(root_.path());
  const std::string chosen = Run("family");
  // The current directory belongs to the whole process, so it is put back before anything is
  // checked.
  std::filesystem::current_path(before);
  EXPECT_EQ(chosen, database);
  EXPECT_EQ(ListFile(), database + "\r\n");
}

TEST_F(ChooseDatabaseTest, CommandTailThatFailsLeadsToTheWindow) {
  const std::string database = Database("family");
  screen_.keys().Type(" ");  // the "does not contain NAME2.DAT" message
  screen_.AtWait([&] {
    EXPECT_EQ(test::ScreenSlice(9, 20, 20), "║ 1. Open a database");
    screen_.keys().Type("1" + database + "\r");
  });
  // The root exists but holds no database itself, so the command tail gets as far as the NAME2.DAT
  // test and fails there.
  EXPECT_EQ(Run(root_.path()), database);
}

// Two directories whose names differ only in letter case are two databases: the one written
// is opened, however it is given, and each keeps an entry of its own that reopens it.
TEST_F(ChooseDatabaseTest, DirectoriesThatDifferInLetterCaseAreToldApart) {
  test::WriteFamilyDatabase(root_.path() + "/Fam");
  std::filesystem::create_directories(root_.path() + "/fam");
  FamilyBuilder other;
  other.Person("Only", "Other", 'F');
  ASSERT_TRUE(other.Write(root_.path() + "/fam"));
  const std::string lower = root_.path() + "/fam\\";
  const auto people_of = [](const std::optional<DatabaseOpening>& opened) {
    return opened ? ReadRecordCount(opened->database, "INDIV2.DAT") : -1;
  };
  std::optional<DatabaseOpening> opened;
  const auto run = [&](std::string_view tail) {
    test::RunUntilWaiting([&] {
      opened = ChooseDatabase(window_, kMenuHint, block_, tail, program_path_);
    });
  };
  run(root_.path() + "/fam");  // the command tail
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->directory, lower);
  EXPECT_EQ(people_of(opened), 1);
  screen_.keys().Type("1" + root_.path() + "/Fam\r");  // typed
  run({});
  ASSERT_TRUE(opened);
  const std::string demo = ToCapitals(root_.path() + "/Fam\\");
  EXPECT_EQ(opened->directory, demo);
  EXPECT_GT(people_of(opened), 1);
  EXPECT_EQ(ListFile(), demo + "\r\n" + lower + "\r\n");
  screen_.keys().Type("3");  // the recent entry of the other tree
  run({});
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->directory, lower);
  EXPECT_EQ(people_of(opened), 1);
  EXPECT_EQ(ListFile(), lower + "\r\n" + demo + "\r\n");
}

TEST_F(ChooseDatabaseTest, LongDirectoriesAreShortenedOnScreenAndUsedWhole) {
  const std::string name = std::string(40, 'a') + "/" + std::string(40, 'b') + "/family";
  const std::string database = Database(name);
  ASSERT_GT(database.size(), 100u);
  WriteList({database});
  screen_.AtWait([&] {
    // The row is 61 columns: 8 up to and including the dots, 51 of the directory's end and 2 for
    // the blank and the frame. From column 20 that reaches column 80.
    const std::string tail = database.substr(database.size() - 51);
    EXPECT_EQ(test::ScreenSlice(10, 20, 61), "║ 2. ..." + tail + " ║");
    screen_.keys().Type("2");
  });
  EXPECT_EQ(Run(), database);
  EXPECT_EQ(ListFile(), database + "\r\n");
}

TEST_F(ChooseDatabaseTest, ListThatIsNotTextDoesNoHarm) {
  // The length 9 is given because the text starts with a zero byte. The second line opens with the
  // ANSI sequence that clears a screen and has no line end, so it runs on through all the x
  // characters.
  root_.Write("bin/KINREL.CFG", std::string("\x00\x01\xff\r\n\x1b[2J", 9) +
                                    std::string(100000, 'x'));
  EXPECT_EQ(Run(), "(left waiting)");
  // The second line is item 3, cut to its end and put in capitals like any other long entry.
  EXPECT_EQ(test::ScreenSlice(11, 20, 9), "║ 3. ...X");
}

TEST_F(ChooseDatabaseTest, NoProgramPathEndsTheProgram) {
  program_path_.clear();
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program, and
  // matches the text against the child's standard error.
  EXPECT_EXIT(Run(), ::testing::ExitedWithCode(1), "Failed to find original directory");
}

// XDG_CONFIG_HOME set for the life of the object, restored afterwards.
class ConfigurationHome {
 public:
  explicit ConfigurationHome(const std::string& directory) {
    // Copied at once, because setenv may invalidate the pointer getenv returned. An empty optional
    // means the variable was not set, which the destructor must tell apart from set but empty.
    if (const char* saved = std::getenv("XDG_CONFIG_HOME")) saved_ = saved;
    ::setenv("XDG_CONFIG_HOME", directory.c_str(), 1);
  }
  ~ConfigurationHome() {
    if (saved_) {
      ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
  }

 private:
  std::optional<std::string> saved_;
};

// The list must never become a database's printer configuration.
TEST(RecentListFile, AvoidsADatabasesKinrelCfg) {
  test::TempDirectory root;
  test::WriteFamilyDatabase(root.path() + "/paf");
  ConfigurationHome configuration(root.path() + "/config");
  // The list is named after the program in capitals, so kinrel beside a database would claim that
  // database's KINREL.CFG and has to go elsewhere. The name kinrel-dev gives KINREL-DEV.CFG, which
  // clashes with nothing and stays.
  const std::string beside_database = RecentListFile(root.path() + "/paf/kinrel");
  const std::string other_name = RecentListFile(root.path() + "/paf/kinrel-dev");
  EXPECT_EQ(beside_database, root.path() + "/config/kinrel/KINREL.CFG");
  EXPECT_EQ(other_name, root.path() + "/paf/KINREL-DEV.CFG");
  ASSERT_TRUE(WriteRecentDirectories(beside_database, {"C:\\PAF\\"}));
  EXPECT_EQ(root.Read("config/kinrel/KINREL.CFG"), "C:\\PAF\\\r\n");
  EXPECT_FALSE(root.Exists("paf/KINREL.CFG"));
}

// The list beside the program sits in a directory others may write to: a link or a second name
// planted at its name is replaced by the new list, and the file it led to keeps its bytes.
TEST(RecentListFile, ALinkOrASecondNameAtTheListIsReplacedNotWrittenThrough) {
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    test::TempDirectory root;
    root.Write("victim.txt", "precious");
    const std::string list = root.path() + "/KINREL.CFG";
    if (hard) {
      std::filesystem::create_hard_link(root.path() + "/victim.txt", list);
    } else {
      std::filesystem::create_symlink(root.path() + "/victim.txt", list);
    }
    ASSERT_TRUE(WriteRecentDirectories(list, {"C:\\PAF\\"}));
    EXPECT_EQ(root.Read("victim.txt"), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(list));
    EXPECT_EQ(root.Read("KINREL.CFG"), "C:\\PAF\\\r\n");
  }
}

// Installed, the program keeps the list with the user, though root could write beside it.
TEST(RecentListFile, UsesTheConfigurationDirectoryForTheInstalledProgram) {
  test::TempDirectory root;
  ConfigurationHome configuration(root.path() + "/config");
  EXPECT_EQ(RecentListFile(std::string(KR_INSTALL_BINDIR) + "/kinrel"),
            root.path() + "/config/kinrel/KINREL.CFG");
}

// The tests run as root, who may write everywhere: refused file calls stand for the refusal.
TEST(RecentListFile, UsesTheConfigurationDirectoryWhenTheProgramsDirectoryIsReadOnly) {
  test::TempDirectory root;
  std::filesystem::create_directories(root.path() + "/bin");
  const std::string bin = root.path() + "/bin";
  const test::RefusedFileCalls read_only([bin](test::FileCall op, const std::string& path) {
    return op == test::FileCall::Create && path.starts_with(bin);
  });
  ConfigurationHome configuration(root.path() + "/config");
  EXPECT_EQ(RecentListFile(root.path() + "/bin/kinrel"),
            root.path() + "/config/kinrel/KINREL.CFG");
}

// A GEDCOM file stands where a directory is asked for: the import's summary waits for a key the
// first time, and the list keeps the file, whose database is made again only when it changes.
// A GEDCOM file is held as written, of any size (more people than a PAF database holds too),
// with a directory of its own in the cache and no import, and listed as itself.
TEST_F(ChooseDatabaseTest, AGedcomFileIsHeldAsWrittenWithItsOwnCacheDirectory) {
  setenv("XDG_CACHE_HOME", (root_.path() + "/cache").c_str(), 1);
  std::string big = "0 HEAD\n1 CHAR UTF-8\n";
  for (int i = 1; i <= 40000; ++i) big += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME Jan /Dąb/\n";
  root_.Write("tree.ged", big + "0 TRLR\n");
  const std::string gedcom = ToCapitals(root_.path() + "/tree.ged");
  screen_.keys().Type("1");
  screen_.AtWait([&] { screen_.keys().Type(root_.path() + "/tree.ged\r"); });
  const std::string chosen = Run();
  EXPECT_EQ(chosen.rfind(ToCapitals(root_.path() + "/cache/kinrel/tree-"), 0), 0u) << chosen;
  EXPECT_TRUE(chosen.ends_with(".TREE\\")) << chosen;
  EXPECT_EQ(ChosenGedcomFile(), root_.path() + "/tree.ged");
  const std::optional<GedcomTree> tree = TakeChosenTree();
  ASSERT_TRUE(tree.has_value());
  EXPECT_EQ(tree->PersonCount(), 40000);
  EXPECT_FALSE(TakeChosenTree().has_value()) << "handed over once";
  EXPECT_EQ(ListFile(), gedcom + "\r\n");
  // Chosen from the list: the same directory.
  screen_.keys().Type("2");
  EXPECT_EQ(Run(), chosen);
  EXPECT_EQ(ListFile(), gedcom + "\r\n");
  unsetenv("XDG_CACHE_HOME");
}

TEST_F(ChooseDatabaseTest, AGedcomFileThatCannotBeReadIsSaid) {
  setenv("XDG_CACHE_HOME", (root_.path() + "/cache").c_str(), 1);
  root_.Write("empty.ged", "");
  screen_.keys().Type("1");
  screen_.AtWait([&] { screen_.keys().Type(root_.path() + "/empty.ged\r"); });
  screen_.AtWait([&] {
    EXPECT_EQ(test::ScreenRow(1) + test::ScreenRow(2),
              "The GEDCOM file cannot be opened: " + root_.path() + "/empty.ged: the file is empty");
    EXPECT_EQ(test::ScreenRow(4), "Hit any key to try again.");
    screen_.keys().Type(" 0");
  });
  EXPECT_EQ(Run(), "");
  EXPECT_FALSE(root_.Exists("bin/KINREL.CFG"));
  unsetenv("XDG_CACHE_HOME");
}

}  // namespace
}  // namespace kr
