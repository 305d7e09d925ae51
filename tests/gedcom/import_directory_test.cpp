// The import as it meets the file system: the directory made whole or not at all, an existing
// database refused or (forced) replaced file by file, IMPORT.TXT beside the database.
#include "gedcom/import_directory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "common/plan_writer.h"
#include "common/golden_file.h"
#include "common/kinrel_process.h"
#include "common/temp_directory.h"
#include "gedcom_test_support.h"
#include "paf/paf_writer.h"
#include "platform/directory_lock.h"

namespace kr {
namespace {

namespace fs = std::filesystem;
using Result = DirectoryImport::Result;

// The closing slash matters: ExpectGolden cuts this whole prefix out, so a fixture's path shrinks
// to its bare file name in the golden text.
const std::string kFixtures = std::string(KR_TEST_SOURCE_DIR) + "/gedcom/fixtures/";

// Only the names directly inside the directory are returned, without paths and without looking
// into subdirectories.
std::vector<std::string> Listing(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  // The iterator gives entries in no particular order. Sorting is by byte value, so capitals come
  // first: IMPORT.TXT stands before empty.ged in the expected lists.
  std::sort(names.begin(), names.end());
  return names;
}

// Golden text with the places of this run taken out.
void ExpectGolden(std::string actual, const std::string& name, const std::string& directory) {
  // Both paths differ between machines or runs. The fixture prefix is dropped and the target
  // directory becomes DIR, which leaves text that can be compared with a stored file.
  for (const auto& [from, to] : {std::pair{kFixtures, std::string()},
                                 std::pair{directory, std::string("DIR")}}) {
    // Each pass searches from the start again, so the loop ends only because neither replacement
    // contains the path being replaced. An empty path would match forever.
    for (size_t at; (at = actual.find(from)) != std::string::npos;) actual.replace(at, from.size(), to);
  }
  test::ExpectGoldenFile("gedcom/golden/" + name, actual);
}

// Neither trees nor norway exists beforehand, so the import has to create both levels itself.
TEST(ImportDirectoryTest, ANewDirectoryIsMadeWithItsParentsAndHoldsTheReport) {
  test::TempDirectory temp;
  const std::string gedcom = kFixtures + "family_export.ged";
  // Kept for the last check, which shows that the import leaves its source file as it was.
  const std::string before = test::ReadTestFile(gedcom);
  const std::string target = temp.path() + "/trees/norway";
  const DirectoryImport outcome = ImportGedcomIntoDirectory(gedcom, target, false);
  ASSERT_EQ(outcome.result, Result::Imported) << outcome.message;
  EXPECT_EQ(Listing(target),
            (std::vector<std::string>{"IMPORT.TXT", "INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}));
  // A working directory left beside the finished one would show up as a second name here.
  EXPECT_EQ(Listing(temp.path() + "/trees"), std::vector<std::string>{"norway"});
  ExpectGolden(outcome.summary, "family_export_summary.txt", target);
  ExpectGolden(test::ReadTestFile(target + "/IMPORT.TXT"), "family_export_IMPORT.TXT", target);
  EXPECT_EQ(test::ReadTestFile(gedcom), before);
}

// One directory goes through both outcomes in turn: first the refusal, which must leave the old
// records alone, then the forced import over the same files.
TEST(ImportDirectoryTest, ADatabaseAlreadyThereIsReplacedOnlyWhenForced) {
  test::TempDirectory temp;
  PafDatabasePlan old;
  old.individuals.resize(3);
  ASSERT_TRUE(WritePafDatabase(temp.path(), old));
  // With one file in lower case, the forced import must also get rid of name2.dat. The exact
  // listing below would otherwise show it next to the new NAME2.DAT.
  fs::rename(temp.path() + "/NAME2.DAT", temp.path() + "/name2.dat");
  // This file is not part of the database, so it has to survive the replacement with its content
  // intact.
  temp.Write("KINREL.CFG", "kept");
  const std::string old_individuals = temp.Read("INDIV2.DAT");
  const std::string gedcom = kFixtures + "ascii_5.5.1.ged";

  DirectoryImport refused = ImportGedcomIntoDirectory(gedcom, temp.path(), false);
  EXPECT_EQ(refused.result, Result::Refused);
  EXPECT_NE(refused.message.find("holds a PAF database already"), std::string::npos);
  EXPECT_NE(refused.message.find("--force"), std::string::npos);
  EXPECT_EQ(temp.Read("INDIV2.DAT"), old_individuals);

  DirectoryImport forced = ImportGedcomIntoDirectory(gedcom, temp.path(), true);
  ASSERT_EQ(forced.result, Result::Imported) << forced.message;
  EXPECT_EQ(Listing(temp.path()), (std::vector<std::string>{"IMPORT.TXT", "INDIV2.DAT",
                                                            "KINREL.CFG", "MARR2.DAT",
                                                            "NAME2.DAT"}));
  EXPECT_EQ(temp.Read("KINREL.CFG"), "kept");
  EXPECT_NE(temp.Read("INDIV2.DAT"), old_individuals);
}

// A terminal would obey the escape sequences of a hostile header or value: the summary and
// IMPORT.TXT show them as visible escapes.
TEST(ImportDirectoryTest, ControlCharactersOfTheFileAreShownAsEscapes) {
  test::TempDirectory temp;
  temp.Write("evil.ged",
             "0 HEAD\n1 GEDC\n2 VERS 5.5.1\x1b[2J\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME John "
             "/Smith/\n1 _X \x1b]0;owned\x07\xc2\x9b" "31m\n0 TRLR\n");
  const DirectoryImport outcome =
      ImportGedcomIntoDirectory(temp.path() + "/evil.ged", temp.path() + "/db", false);
  ASSERT_EQ(outcome.result, Result::Imported) << outcome.message;
  const std::string report = temp.Read("db/IMPORT.TXT");
  for (const std::string& text : {outcome.summary, report}) {
    EXPECT_EQ(text.find_first_of("\x1b\x07"), std::string::npos) << text;
    EXPECT_EQ(text.find("\xc2\x9b"), std::string::npos) << text;
  }
  EXPECT_NE(outcome.summary.find("GEDCOM 5.5.1\\x1b[2J"), std::string::npos) << outcome.summary;
  EXPECT_NE(report.find("\\x1b]0;owned\\x07\\xc2\\x9b31m"), std::string::npos) << report;
}

// A file of thousands of lines of one kind of loss: the summary counts them all, IMPORT.TXT
// lists the first thousand and counts the rest.
TEST(ImportDirectoryTest, IMPORTTXTListsTheFirstThousandCasesOfAKindAndCountsTheRest) {
  test::TempDirectory temp;
  std::string gedcom = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n";
  for (int n = 0; n < 2500; ++n) gedcom += n % 2 ? "1 _X a\n" : "1 _Y b\n";
  temp.Write("many.ged", gedcom + "0 TRLR\n");
  const DirectoryImport outcome =
      ImportGedcomIntoDirectory(temp.path() + "/many.ged", temp.path() + "/db", false);
  ASSERT_EQ(outcome.result, Result::Imported) << outcome.message;
  EXPECT_NE(outcome.summary.find("   2500 lines of data the database has no field for: _X 1250, "
                                 "_Y 1250"),
            std::string::npos)
      << outcome.summary;
  const std::string report = temp.Read("db/IMPORT.TXT");
  EXPECT_EQ(test::Count(report, ": not held: "), 1000u);
  EXPECT_NE(report.find("Line 1005: not held: _X a\n"), std::string::npos);
  EXPECT_EQ(report.find("Line 1006: "), std::string::npos);
  EXPECT_TRUE(report.ends_with("And 1500 more lines of data the database has no field for: only "
                               "the first 1000 are listed\n"))
      << report.substr(report.size() - 200);
}

// The three files of a directory, as one text, to tell which import made them.
std::string DatabaseBytes(const std::string& directory) {
  std::string bytes;
  for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}) {
    bytes += test::ReadTestFile(directory + "/" + name) + "|";
  }
  return bytes;
}

// A report holds the directory's lock from its start to its end: a forced import waits for it
// before it touches the files, so the report reads the database it started with.
TEST(ImportDirectoryTest, AForcedImportWaitsForTheReportUsingTheDirectory) {
  test::TempDirectory temp;
  ASSERT_EQ(ImportGedcomIntoDirectory(kFixtures + "ascii_5.5.1.ged", temp.path(), false).result,
            Result::Imported);
  const std::string old_files = DatabaseBytes(temp.path());
  std::atomic<bool> imported{false};
  std::atomic<int> waits_said{0};
  std::optional<std::thread> import;
  {
    DirectoryLock report(temp.path());
    ASSERT_EQ(report.TryLock(), DirectoryLock::Attempt::Taken);
    import.emplace([&] {
      const DirectoryImport outcome = ImportGedcomIntoDirectory(
          kFixtures + "family_export.ged", temp.path(), true, [&] { ++waits_said; });
      EXPECT_EQ(outcome.result, Result::Imported) << outcome.message;
      imported = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(imported);
    EXPECT_EQ(DatabaseBytes(temp.path()), old_files);
  }
  import->join();
  EXPECT_EQ(waits_said, 1);
  EXPECT_NE(DatabaseBytes(temp.path()), old_files);
  EXPECT_EQ(Listing(temp.path()),
            (std::vector<std::string>{"IMPORT.TXT", "INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}));
}

// Two forced imports of different files into one directory at once, each a program of its own,
// and a reader that holds the lock as a report does: it finds all three files of one import or
// of the other, never a mix, and the imports leave nothing of their own behind.
TEST(ImportDirectoryTest, ForcedImportsAtOnceLeaveTheFilesOfOneOfThem) {
  test::TempDirectory temp;
  const std::string sources[] = {kFixtures + "ascii_5.5.1.ged", kFixtures + "family_export.ged"};
  std::set<std::string> wholes;
  for (const std::string& source : sources) {
    test::TempDirectory alone;
    ASSERT_EQ(ImportGedcomIntoDirectory(source, alone.path() + "/db", false).result,
              Result::Imported);
    wholes.insert(DatabaseBytes(alone.path() + "/db"));
  }
  const std::string target = temp.path() + "/db";
  ASSERT_EQ(ImportGedcomIntoDirectory(sources[0], target, false).result, Result::Imported);
  std::vector<pid_t> imports;
  for (const std::string& source : sources) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int i = 0; i < 15; ++i) {
        const DirectoryImport outcome = ImportGedcomIntoDirectory(source, target, true);
        if (outcome.result != Result::Imported) {
          std::fprintf(stderr, "%s\n", outcome.message.c_str());
          _exit(1);
        }
      }
      _exit(0);
    }
    imports.push_back(pid);
  }
  const auto running = [&] {
    return std::any_of(imports.begin(), imports.end(), [](pid_t pid) {
      siginfo_t ended{};
      return waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
             ended.si_pid == 0;
    });
  };
  int looks = 0;
  for (; running(); ++looks) {
    {
      DirectoryLock report(target);
      while (report.TryLock() == DirectoryLock::Attempt::Busy) std::this_thread::yield();
      EXPECT_EQ(wholes.count(DatabaseBytes(target)), 1u) << "a mix, at look " << looks;
    }
    // Between two reports, as a batch of them leaves room for an import.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_GT(looks, 0);
  for (pid_t pid : imports) {
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an import failed";
  }
  EXPECT_EQ(wholes.count(DatabaseBytes(target)), 1u);
  EXPECT_EQ(Listing(target),
            (std::vector<std::string>{"IMPORT.TXT", "INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}));
  EXPECT_EQ(Listing(temp.path()), std::vector<std::string>{"db"});
}

// Below a line the database does not take, the lines are only counted: a continuation still
// joins the line it continues, and the count is that of every line below it.
TEST(ImportDirectoryTest, LinesBelowALineNotHeldAreCounted) {
  test::TempDirectory temp;
  temp.Write("below.ged",
             "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 _X first\n2 _Y\n3 _Z\n3 CONT "
             "z\n2 CONT second\n2 _Y\n1 SEX F\n0 TRLR\n");
  const DirectoryImport outcome =
      ImportGedcomIntoDirectory(temp.path() + "/below.ged", temp.path() + "/db", false);
  ASSERT_EQ(outcome.result, Result::Imported) << outcome.message;
  EXPECT_NE(temp.Read("db/IMPORT.TXT").find("Line 5: not held: _X first second (and 3 lines below "
                                            "it)\n"),
            std::string::npos)
      << temp.Read("db/IMPORT.TXT");
  EXPECT_NE(outcome.summary.find("      1 lines of data the database has no field for: _X 1"),
            std::string::npos)
      << outcome.summary;
}

// The cases share one directory, and the checks after the loop cover what all five attempts left
// behind.
TEST(ImportDirectoryTest, ARefusedImportWritesNothing) {
  test::TempDirectory temp;
  temp.Write("empty.ged", "");
  // A small GEDCOM file that bears the report's own name. Importing it into its own directory
  // would overwrite the source with the report.
  temp.Write("IMPORT.TXT", "0 HEAD\n0 TRLR\n");
  temp.Write("plain_file", "");
  const struct {
    std::string gedcom, directory, message;
  } cases[] = {
      {temp.path() + "/empty.ged", temp.path() + "/new/db", "the file is empty"},
      {temp.path() + "/missing.ged", temp.path() + "/new/db", "cannot read it"},
      {temp.path(), temp.path() + "/new/db", "a directory"},
      {kFixtures + "ascii_5.5.1.ged", temp.path() + "/plain_file", "not a directory"},
      {temp.path() + "/IMPORT.TXT", temp.path(), "would replace the GEDCOM file itself"},
  };
  for (const auto& c : cases) {
    const DirectoryImport outcome = ImportGedcomIntoDirectory(c.gedcom, c.directory, false);
    EXPECT_EQ(outcome.result, Result::Refused) << c.gedcom;
    EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
  }
  // No entry named new appears, so the refused imports did not leave the parent of new/db behind
  // either.
  EXPECT_EQ(Listing(temp.path()),
            (std::vector<std::string>{"IMPORT.TXT", "empty.ged", "plain_file"}));
  EXPECT_EQ(temp.Read("IMPORT.TXT"), "0 HEAD\n0 TRLR\n");
}

}  // namespace
}  // namespace kr
