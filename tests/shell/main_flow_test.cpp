#include "menus/main_flow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/temp_directory.h"
#include "common/family_builder.h"
#include "common/kinrel_process.h"
#include "platform/input.h"
#include "platform/printer_stream.h"
#include "platform/text_screen.h"
#include "platform/pc_text.h"
#include "support/mouse_services.h"
#include "shell_test_support.h"

namespace kr {
namespace {

// The program sits in <root>/bin; the family database of four individuals in <root>/family.
class MainFlowTest : public ::testing::Test {
 protected:
  // Google Test builds a new fixture for each test, so a test may remove or add files in the
  // family directory without the next one seeing it.
  MainFlowTest() {
    std::filesystem::create_directories(root_.path() + "/bin");
    test::WriteFamilyDatabase(root_.path() + "/family");
  }
  std::string Family() const { return root_.path() + "/family"; }
  // The status when the program ended, or -1 when it was left waiting for keys.
  int Run(const std::string& tail) {
    int status = -1;
    // The assignment happens only if RunMainFlow returns. When the script runs out first, the call
    // is abandoned and status keeps its -1, which tests use to stop at a screen and look at it.
    test::RunUntilWaiting([&] { status = RunMainFlow(tail, root_.path() + "/bin/kinrel"); });
    return status;
  }
  // The step is run later, inside Run, so what it captures by reference must still exist then.
  void Then(std::function<void()> step) { screen_.AtWait(std::move(step)); }
  void Type(const std::string& keys) { screen_.keys().Type(keys); }
  void Key(uint16_t key) { screen_.keys().Key(key); }

  test::ScriptedScreen screen_;
  test::TempDirectory root_;
};

TEST_F(MainFlowTest, OutputMenuFollowsTheDatabaseChoice) {
  EXPECT_EQ(Run(Family()), -1);
  test::ExpectGoldenScreen("main_flow_output_menu");
}

TEST_F(MainFlowTest, StartingIndividualMenuFollowsTheOutputChoice) {
  Type("1");
  EXPECT_EQ(Run(Family()), -1);
  test::ExpectGoldenScreen("starting_menu");
}

TEST_F(MainFlowTest, KnownRinIsShownConfirmedAndReported) {
  // The first 1 takes "Screen" in the output menu, the second "Know RIN" in the starting menu.
  Type("11");
  Then([&] {
    EXPECT_EQ(test::ScreenSlice(17, 33, 12), "Which RIN? ▓");
    Type("3\r");
  });
  Then([&] {
    test::ExpectGoldenScreen("rin_confirmation");
    // Neither x nor F1 is a yes or a no: the next step must find the same question still standing.
    Type("x");
    Key(kKeyF1);
  });
  Then([&] {
    EXPECT_EQ(test::ScreenRow(23), "RIN = 3  Is this the individual? (Y/N)");
    Type("y");
  });
  Then([&] {
    EXPECT_EQ(test::ScreenSlice(24, 35, 11), "Hit <Enter>");
    EXPECT_NE(ScreenText().find("Relatives of"), std::string::npos) << ScreenText();
    Type("\r");
  });
  Then([&] {
    EXPECT_EQ(test::ScreenSlice(8, 20, 39), "╔════Identify Starting Individual═════╗");
    // 0 in the starting menu ends the program, which gives Run the status 0 instead of -1.
    Type("0");
  });
  EXPECT_EQ(Run(Family()), 0);
  // The program leaves a blank screen behind when it ends.
  for (const std::string& line : ScreenLines()) EXPECT_EQ(line, "");
}

// At "Hit <Enter>" a paging key opens the report's lines; Enter there goes on as Enter would.
TEST_F(MainFlowTest, AReportOnTheScreenCanBePagedThroughAfterItEnds) {
  // Screen, then Know RIN, then the RIN 1 with its Enter.
  Type("111\r");
  Then([&] { Type("y"); });
  Then([&] {
    EXPECT_EQ(test::ScreenSlice(24, 35, 11), "Hit <Enter>");
    Key(kKeyHome);
  });
  Then([&] {
    EXPECT_NE(test::ScreenRow(1).find("Relatives of John SMITH (1)"), std::string::npos)
        << test::ScreenRow(1);
    EXPECT_NE(test::ScreenRow(25).find("PgUp PgDn Home End"), std::string::npos);
    Type("\r");
  });
  Then([&] {
    EXPECT_EQ(test::ScreenSlice(8, 20, 39), "╔════Identify Starting Individual═════╗");
    Type("0");
  });
  EXPECT_EQ(Run(Family()), 0);
}

TEST_F(MainFlowTest, AnsweringNToTheConfirmationGoesBackToTheMenu) {
  // This is RIN 4 after the two menu choices, not RIN 114.
  Type("114\r");
  Then([&] { Type("N"); });
  EXPECT_EQ(Run(Family()), -1);
  // Both menus have their first item on row 9, so its text tells which of them is showing.
  EXPECT_EQ(test::ScreenSlice(9, 20, 14), "║ 1.  Know RIN");
}

TEST_F(MainFlowTest, RinsOutsideTheDatabaseGiveTheRangeMessage) {
  // 4 individuals: 4 itself is accepted, everything else below is not.
  for (const std::string typed : {"0", "", "5", "99999999999", "-5"}) {
    SCOPED_TRACE("typed \"" + typed + "\"");
    // Each case has a script of its own, so keys or steps left over from one answer cannot reach
    // the next.
    test::ScriptedScreen screen;
    // The empty answer and a number too big for 32 bits get the range message too, unlike letters,
    // which are asked for again in place.
    screen.keys().Type("11" + typed + "\r");
    screen.AtWait([&] {
      EXPECT_EQ(test::ScreenSlice(18, 15, 43), "RINs must be between 1 and 4 .  Hit <Enter>");
      screen.keys().Type("\r");
    });
    screen.AtWait([&] {
      EXPECT_EQ(test::ScreenSlice(9, 20, 14), "║ 1.  Know RIN");
      // Enter at the message leads to the menu and not to the prompt, so 1 must choose "Know RIN"
      // again before the 4.
      screen.keys().Type("14\r");
    });
    test::RunUntilWaiting([&] { RunMainFlow(Family(), root_.path() + "/bin/kinrel"); });
    EXPECT_EQ(test::ScreenRow(23), "RIN = 4  Is this the individual? (Y/N)");
  }
}

TEST_F(MainFlowTest, TextThatIsNotANumberIsAskedForAgainInItsPlace) {
  Type("11abc\r");
  Then([&] {
    // The answer's cells keep the title screen's pattern behind the prompt.
    EXPECT_EQ(test::ScreenSlice(17, 32, 13), "▓Which RIN? ▓");
    EXPECT_EQ(test::ScreenSlice(18, 32, 17), "▓Redo from start▓");
    // The title screen's notice below stays as it was.
    EXPECT_EQ(test::ScreenSlice(19, 1, 3), "▓▓▓");
    EXPECT_EQ(test::ScreenSlice(20, 12, 8), "Personal");
    // A sign without digits is no number either, so the prompt comes back once more; blanks around
    // a number, as in the next answer, do no harm.
    Type("+\r");
  });
  Then([&] {
    EXPECT_EQ(test::ScreenSlice(17, 33, 12), "Which RIN? ▓");
    Type(" 2 \r");
  });
  EXPECT_EQ(Run(Family()), -1);
  EXPECT_EQ(test::ScreenRow(23), "RIN = 2  Is this the individual? (Y/N)");
}

TEST_F(MainFlowTest, AClickChoosesAMenuItem) {
  screen_.keys().SetMouseButtons(2);
  screen_.keys().Click(9, 22);  // on the blank margin of "1.  Screen"
  EXPECT_EQ(Run(Family()), -1);
  EXPECT_EQ(test::ScreenSlice(8, 20, 39), "╔════Identify Starting Individual═════╗");
}

TEST_F(MainFlowTest, EscInTheDatabaseWindowAndTheStartingMenuEndTheProgram) {
  // With an empty command tail the program begins at the database window, and Esc there ends it.
  Key(kKeyEsc);
  EXPECT_EQ(Run(""), 0);
  Type("1");
  Key(kKeyEsc);
  EXPECT_EQ(Run(Family()), 0);
}

TEST_F(MainFlowTest, ReportGoesToTheChosenFile) {
  // 3 chooses the file and Enter alone accepts the default name.
  Type("3\r");  // the report file PRINT.DAT in the database directory
  Then([&] {
    EXPECT_EQ(test::ScreenSlice(9, 20, 14), "║ 1.  Know RIN");
    Type("11\r");
  });
  Then([&] { Type("Y"); });
  // Enter answers the closing wait of the report, and the 0 then ends the program from the
  // starting menu.
  Then([&] { Type("\r0"); });
  EXPECT_EQ(Run(Family()), 0);
  const std::string report = root_.Read("family/PRINT.DAT");
  EXPECT_NE(report.find("Relatives of John SMITH (1)"), std::string::npos) << report;
  EXPECT_NE(report.find("SMITH, Tom - s\r\n"), std::string::npos) << report;
}

TEST_F(MainFlowTest, PrinterSettingsStayAfterChangingToADirectoryWithoutKinrelCfg) {
  test::WriteFamilyDatabase(root_.path() + "/other");
  // C means compressed, both code lists are empty, and 9 is the top margin; the file stops there,
  // before the remaining values.
  root_.Write("family/KINREL.CFG", "C\r\n 0 \r\n\r\n 0 \r\n\r\n 9 \r\n");
  // The path is typed in capitals although the directory's name is in lower case, and it must open
  // all the same.
  Type("1" + ToCapitals(Family()) + "\r");
  Then([&] {
    Type("4");  // Change directory
  });
  Then([&] {
    // After the second database is open, 2 goes to the printer settings, where the values read
    // from the first directory must still show.
    Type("1" + root_.path() + "/other\r2");
  });
  EXPECT_EQ(Run(""), -1);
  EXPECT_EQ(test::ScreenSlice(5, 43, 14), "Compressed    ");
  EXPECT_EQ(test::ScreenSlice(6, 43, 16), "No printer codes");
  EXPECT_EQ(test::ScreenSlice(8, 43, 9), "  9 lines");
  // Looking at the settings writes no file; that takes a save.
  EXPECT_FALSE(root_.Exists("other/KINREL.CFG"));
}

// The directory given at start opens the first database only: "4. Change directory", and Esc in
// the output menu, then ask for one with the recent list.
TEST_F(MainFlowTest, ChangeDirectoryAsksEvenWhenADirectoryWasGivenAtStart) {
  for (uint16_t key : {uint16_t{'4'}, kKeyEsc}) {
    Then([&] {
      EXPECT_EQ(test::ScreenSlice(9, 20, 12), "║ 1.  Screen");
      // key is captured by reference, which holds because Run uses up both steps within the same
      // pass of the loop.
      Key(key);
    });
    Then([&] {
      EXPECT_EQ(test::ScreenSlice(9, 20, 20), "║ 1. Open a database") << key;
      Type("0");
    });
    EXPECT_EQ(Run(Family()), 0) << key;
  }
}

TEST_F(MainFlowTest, MissingIndividualFileIsSaid) {
  std::filesystem::remove(root_.path() + "/family/INDIV2.DAT");
  Then([&] {
    EXPECT_EQ(test::ScreenRow(1), "The directory you have selected does not contain INDIV2.DAT.");
    EXPECT_EQ(test::ScreenRow(3), "Hit any key to try again.");
    Type(" ");
  });
  Then([&] {
    // The command tail is not tried again: the database window is shown.
    EXPECT_EQ(test::ScreenSlice(9, 20, 20), "║ 1. Open a database");
    Type("0");
  });
  EXPECT_EQ(Run(Family()), 0);
}

// The form comes back as it was filled in, to be refined or left.
TEST_F(MainFlowTest, SearchThatFindsNobodySaysSoAndGivesTheFormBack) {
  Type("12Jones\rJohn");
  Key(kKeyF1);
  Then([&] {
    EXPECT_EQ(test::ScreenRow(23), "No match found.  Hit <Enter>");
    Type("\r");
  });
  Then([&] {
    EXPECT_EQ(test::ScreenRow(3), "Surname: Jones             Given1: John              Sex:");
    EXPECT_EQ(test::ScreenRow(23), "");
    EXPECT_EQ(test::ScreenRow(25), "F1 - Search   F2 - Quit");
    Key(kKeyF2);
    Type("y");
  });
  EXPECT_EQ(Run(Family()), -1);
  EXPECT_EQ(test::ScreenSlice(9, 20, 14), "║ 1.  Know RIN");
}

TEST_F(MainFlowTest, NoMoreMatchesAfterARefusedMatchStandsAloneOnItsRow) {
  Type("12Smith\rTom");
  Key(kKeyF1);
  Then([&] {
    EXPECT_EQ(test::ScreenRow(23), "RIN = 4  Is this the match? (Y/N)");
    Type("ny");
  });
  Then([&] {
    EXPECT_EQ(test::ScreenRow(23), "No more matches.  Hit <Enter>");
    Type("\r");
  });
  Then([&] {
    Key(kKeyF2);
    Type("y");
  });
  EXPECT_EQ(Run(Family()), -1);
  EXPECT_EQ(test::ScreenSlice(9, 20, 14), "║ 1.  Know RIN");
}

TEST_F(MainFlowTest, SearchedIndividualIsReported) {
  // The given name is left empty, so the surname alone decides.
  Type("12Jones");
  Key(kKeyF1);
  Then([&] {
    EXPECT_EQ(test::ScreenRow(23), "RIN = 2  Is this the match? (Y/N)");
    // A yes to the match starts the report directly, without the confirmation that a typed RIN
    // gets.
    Type("y");
  });
  Then([&] {
    EXPECT_EQ(test::ScreenSlice(24, 35, 11), "Hit <Enter>");
    EXPECT_NE(ScreenText().find("Relatives of Mary JONES (2)"), std::string::npos)
        << ScreenText();
    Type("\r");
  });
  EXPECT_EQ(Run(Family()), -1);
  EXPECT_EQ(test::ScreenSlice(9, 20, 14), "║ 1.  Know RIN");
}

TEST_F(MainFlowTest, FileInputRunsEveryRinThenFinishesOnce) {
  root_.Write("family/INPUT.RIN", "1\r\n4\r\n");
  Type("13\r");
  Then([&] {
    EXPECT_EQ(test::ScreenSlice(24, 35, 11), "Hit <Enter>");
    // One Enter serves for both RINs. A wait after each report would leave the run at the second
    // one, and the menu check below would fail.
    Type("\r");
  });
  EXPECT_EQ(Run(Family()), -1);
  EXPECT_EQ(test::ScreenSlice(9, 20, 14), "║ 1.  Know RIN");
}

TEST_F(MainFlowTest, FileInputPassesOverWhatIsNoRinAndSaysSoAfterTheLastReport) {
  FamilyBuilder family;
  family.Person("John", "Smith", 'M');
  family.Person("Gone", "Away", 'D');  // a deleted record
  std::filesystem::create_directories(root_.path() + "/batch");
  ASSERT_TRUE(family.Write(root_.path() + "/batch"));
  // Commas, blanks and line ends all separate entries. RIN 1 is reported although it stands
  // between bad ones, and the three complaints follow the report in the order of the file.
  root_.Write("batch/INPUT.RIN", "abc, 2 1\r\n9\r\n");
  Type("13\r");
  Then([&] {
    // No wait at the deleted record: the one wait is the closing one.
    EXPECT_EQ(test::ScreenSlice(24, 35, 11), "Hit <Enter>");
    EXPECT_NE(ScreenText().find("Relatives of John SMITH (1)"), std::string::npos);
    EXPECT_NE(ScreenText().find("<<<\n\n"
                                "\"abc\" is not a RIN; skipped.\n"
                                "RIN 2 is a deleted record; skipped.\n"
                                "RIN 9 is not in this database (RINs 1 to 2); skipped.\n"),
              std::string::npos)
        << ScreenText();
    Type("\r");
  });
  EXPECT_EQ(Run(root_.path() + "/batch"), -1);
  EXPECT_EQ(test::ScreenSlice(9, 20, 14), "║ 1.  Know RIN");
}

// A printer that stalls in the first report of the file input costs its wait once: the later
// reports go to the screen at once, and the stall is said once, after the last report.
TEST_F(MainFlowTest, FileInputToAStalledPrinterWaitsForItOnce) {
  setenv("KINREL_PRINTER_STALL_MS", "300", 1);
  SetPrinterName("|echo started >> '" + root_.path() + "/starts'; exec sleep 30");
  root_.Write("family/INPUT.RIN", "1\r\n2\r\n3\r\n");
  Type("2");
  Then([&] { Type("03\r"); });
  Then([&] {
    EXPECT_EQ(test::ScreenSlice(24, 35, 11), "Hit <Enter>");
    EXPECT_EQ(test::Count(ScreenText(), "took nothing for 0.3 seconds"), 1u) << ScreenText();
    Type("\r");
  });
  EXPECT_EQ(Run(Family()), -1);
  SetPrinterName("");
  unsetenv("KINREL_PRINTER_STALL_MS");
  EXPECT_EQ(root_.Read("starts"), "started\n");
}

// An entry too long for its row keeps its end behind "...", each on a row of its own.
TEST_F(MainFlowTest, FileInputOfNoRinAtAllSaysSoOnAClearedScreen) {
  root_.Write("family/INPUT.RIN", "0\r\n" + std::string(59, 'x') + "y\r\n");
  Type("13\r");
  Then([&] {
    EXPECT_EQ(test::ScreenRow(1), "RIN 0 is not in this database (RINs 1 to 4); skipped.");
    EXPECT_EQ(test::ScreenRow(2),
              "\"..." + std::string(51, 'x') + "y\" is not a RIN; skipped.");
    for (int row = 3; row <= 23; ++row) EXPECT_EQ(test::ScreenRow(row), "") << row;
    EXPECT_EQ(test::ScreenSlice(24, 35, 11), "Hit <Enter>");
    Type("\r");
  });
  EXPECT_EQ(Run(Family()), -1);
}

// A file named from the root is that file, wherever it is; other names are below the database.
TEST_F(MainFlowTest, FileInputTakesAnAbsolutePathAsGiven) {
  std::filesystem::create_directories(root_.path() + "/lists");
  root_.Write("lists/RINS.TXT", "1\r\n");
  Type("13" + root_.path() + "/lists/RINS.TXT\r");
  Then([&] {
    EXPECT_NE(ScreenText().find("Relatives of "), std::string::npos) << ScreenText();
    EXPECT_EQ(test::ScreenSlice(24, 35, 11), "Hit <Enter>");
    Type("\r3lists/RINS.TXT\r");
  });
  Then([&] {
    EXPECT_EQ(test::ScreenSlice(18, 15, 56),
              "lists/RINS.TXT doesn't exists.  Hit any key to continue.");
    Type(" ");
  });
  EXPECT_EQ(Run(Family()), -1);
}

TEST_F(MainFlowTest, MissingInputFileLeadsBackToTheMenu) {
  // The family directory holds no INPUT.RIN here, so accepting the default name fails.
  Type("13\r");
  Then([&] {
    EXPECT_EQ(test::ScreenSlice(18, 15, 51), "INPUT.RIN doesn't exists.  Hit any key to continue.");
    Type(" ");
  });
  EXPECT_EQ(Run(Family()), -1);
  EXPECT_EQ(test::ScreenSlice(9, 20, 14), "║ 1.  Know RIN");
}

}  // namespace
}  // namespace kr
