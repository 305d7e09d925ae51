#include "menus/output_file_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/refused_file_calls.h"
#include "common/temp_directory.h"
#include "platform/input.h"
#include "platform/pc_text.h"
#include "shell_test_support.h"

namespace kr {
namespace {

// The prompt starts in column 15, after 14 blanks; comparing a whole row with it also shows that
// nothing else is left there.
const std::string kPrompt = std::string(14, ' ') + "Location and name of file:";

class ChooseOutputFileTest : public ::testing::Test {
 protected:
  // True means the script ran out while the question was still open; false means that
  // ChooseOutputFile returned.
  bool Run() {
    return test::RunUntilWaiting([&] { ChooseOutputFile(settings_, dir_.dos()); });
  }

  test::ScriptedScreen screen_;
  test::TempDirectory dir_;
  RunSettings settings_;
};

TEST_F(ChooseOutputFileTest, EmptyAnswerIsPrintDatInTheDatabaseDirectory) {
  screen_.AtWait([&] {
    EXPECT_EQ(test::ScreenRow(18), kPrompt);
    screen_.keys().Type("\r");
  });
  ASSERT_FALSE(Run());
  // Destination 3 is the report file; the printer settings screen sets 2 for the printer.
  EXPECT_EQ(settings_.Destination, 3);
  EXPECT_EQ(settings_.OutputFile, ToCapitals(dir_.dos()) + "PRINT.DAT");
  EXPECT_EQ(test::ScreenRow(18), "");
}

TEST_F(ChooseOutputFileTest, TypedNameIsStoredInUpperCaseAndWholeWhenLong) {
  // The slash, 70 letters and extension make 75 characters after the directory's path, more than
  // fits beside the prompt's indent on a row of 80.
  const std::string name = dir_.path() + "/" + std::string(70, 'r') + ".txt";
  screen_.keys().Type(name + "\r");
  ASSERT_FALSE(Run());
  EXPECT_EQ(settings_.OutputFile, ToCapitals(name));
}

TEST_F(ChooseOutputFileTest, DecliningToOverwriteKeepsTheEarlierFile) {
  dir_.Write("PRINT.DAT", "old report");
  // With an earlier name to fall back on, a no ends the question and keeps that name. Without one,
  // as in the next test, the name is asked for again.
  settings_.OutputFile = "EARLIER.TXT";
  screen_.keys().Type("\r");
  screen_.AtWait([&] {
    // A long name runs on into the next row.
    EXPECT_EQ(test::ScreenRow(18) + test::ScreenRow(19),
              std::string(14, ' ') + dir_.dos() + "PRINT.DAT already exists.  Overwrite it? (Y/N)");
    screen_.keys().Type("n");
  });
  ASSERT_FALSE(Run());
  EXPECT_EQ(settings_.Destination, 3);
  EXPECT_EQ(settings_.OutputFile, "EARLIER.TXT");
  EXPECT_EQ(dir_.Read("PRINT.DAT"), "old report");
  EXPECT_EQ(test::ScreenRow(18), "");
}

TEST_F(ChooseOutputFileTest, DecliningWithoutAnyReportFileAsksAgain) {
  dir_.Write("PRINT.DAT", "old report");
  screen_.keys().Type("\r");
  // Enter before this took the default PRINT.DAT, so F1 is the answer to the overwrite question
  // and counts as a no.
  screen_.keys().Key(kKeyF1);  // an extended key is not "Y" either
  screen_.AtWait([&] {
    EXPECT_EQ(test::ScreenRow(18), kPrompt);
    screen_.keys().Type(dir_.path() + "/new.txt\r");
  });
  ASSERT_FALSE(Run());
  EXPECT_EQ(settings_.OutputFile, ToCapitals(dir_.path() + "/new.txt"));
  EXPECT_EQ(dir_.Read("PRINT.DAT"), "old report");
}

TEST_F(ChooseOutputFileTest, OverwritingDeletesOnlyTheNamedFile) {
  dir_.Write("report.txt", "old report");
  dir_.Write("report.bak", "keep me");
  screen_.keys().Type(dir_.path() + "/report.txt\ry");
  ASSERT_FALSE(Run());
  // The old file goes as soon as the user agrees, before any report is written.
  EXPECT_FALSE(dir_.Exists("report.txt"));
  EXPECT_EQ(dir_.Read("report.bak"), "keep me");
  EXPECT_EQ(settings_.OutputFile, ToCapitals(dir_.path() + "/report.txt"));
}

TEST_F(ChooseOutputFileTest, AnOldFileThatCannotBeDeletedIsSaid) {
  dir_.Write("PRINT.DAT", "old report");
  screen_.keys().Type("\rY");
  screen_.AtWait([&] {
    EXPECT_EQ(test::ScreenRow(18),
              std::string(14, ' ') + "The old file could not be deleted.  Hit any key");
    screen_.keys().Type(" ");
  });
  bool waiting = false;
  {
    const test::RefusedFileCalls undeletable(
        [](test::FileCall op, const std::string&) { return op == test::FileCall::Delete; });
    waiting = Run();
  }
  EXPECT_TRUE(waiting);
  EXPECT_EQ(test::ScreenRow(18), kPrompt);
  EXPECT_EQ(dir_.Read("PRINT.DAT"), "old report");
  EXPECT_EQ(settings_.OutputFile, "");
}

TEST_F(ChooseOutputFileTest, NamesThatCannotBeTheReportFileAreRefusedAndAskedAgain) {
  dir_.Write("a.txt", "a");
  dir_.Write("b.txt", "b");
  // A name elsewhere that leads to a file of the database would have the report written over it.
  dir_.Write("INDIV2.DAT", "records");
  std::filesystem::create_directories(dir_.path() + "/elsewhere");
  std::filesystem::create_symlink(dir_.path() + "/INDIV2.DAT", dir_.path() + "/elsewhere/linked.txt");
  // The names mix upper and lower case because the refusal must not depend on it: kr.idx and
  // Parents.Dat are caught as well. The link has a harmless name, and only following it leads to
  // INDIV2.DAT.
  const struct {
    std::string name;
    std::string message;
  } cases[] = {
      {dir_.path() + "/*.txt", "A report file name may not hold ? or *."},
      {dir_.path() + "/?.TXT", "A report file name may not hold ? or *."},
      {dir_.path(), "That name is a directory."},
      {dir_.dos() + "NAME2.DAT", "The PAF database files are never written."},
      {dir_.dos() + "kr.idx", "The report uses that file for its own work."},
      {dir_.path() + "/Parents.Dat", "The report uses that file for its own work."},
      {dir_.path() + "/elsewhere/linked.txt", "The PAF database files are never written."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScriptedScreen screen;
    RunSettings settings;
    // A refused name must not replace the name already chosen, and having one does not end the
    // question here as a declined overwrite does.
    settings.OutputFile = "EARLIER.TXT";
    screen.keys().Type(c.name + "\r");
    screen.AtWait([&] {
      EXPECT_EQ(test::ScreenRow(18), std::string(14, ' ') + c.message + "  Hit any key");
      // y serves as the "any key", and would be a yes if the overwrite question were asked; the
      // files checked below must keep their contents.
      screen.keys().Type("y");
    });
    EXPECT_TRUE(test::RunUntilWaiting([&] { ChooseOutputFile(settings, dir_.dos()); }));
    EXPECT_EQ(test::ScreenRow(18), kPrompt);
    EXPECT_EQ(settings.OutputFile, "EARLIER.TXT");
    EXPECT_EQ(dir_.Read("a.txt"), "a");
    EXPECT_EQ(dir_.Read("b.txt"), "b");
    EXPECT_EQ(dir_.Read("INDIV2.DAT"), "records");
  }
}

}  // namespace
}  // namespace kr
