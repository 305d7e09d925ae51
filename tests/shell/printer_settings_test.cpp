#include "menus/printer_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "common/screen_rows.h"
#include "common/refused_file_calls.h"
#include "common/temp_directory.h"
#include "platform/input.h"
#include "platform/printer_stream.h"
#include "platform/text_screen.h"
#include "ui/screen_colours.h"
#include "ui/startup_menu_window.h"
#include "shell_test_support.h"

namespace kr {
namespace {

class PrinterSettingsTest : public ::testing::Test {
 protected:
  // Runs the screen over the script; true when it was left waiting for more keys.
  bool Run() {
    return test::RunUntilWaiting(
        [&] { PrinterSettings(settings_, dir_.dos(), window_, kMenuHint, block_); });
  }
  // Columns 43 on of a value row: where the screen shows the present values.
  std::string ValueAt(int row) { return RowText(row).substr(42, 22); }

  test::ScriptedScreen screen_;
  test::TempDirectory dir_;
  RunSettings settings_;
  MenuWindow window_ = StartupMenuWindow();
  SupportBlock block_;
};

TEST_F(PrinterSettingsTest, ShowsThePresentValuesBesideTheMenu) {
  SetPrinterName(dir_.path() + "/printer.out");
  // 12 and 132 differ from the defaults of 6 and 80, so the screen must be showing the settings it
  // was given.
  settings_.TopMargin = 12;
  settings_.PaperWidth = 132;
  ASSERT_TRUE(Run());
  test::ExpectGoldenScreen("printer_settings");
  // Opening the screen is enough to make the printer the destination; no item has been chosen yet.
  EXPECT_EQ(settings_.Destination, 2);
  EXPECT_EQ(window_.Top, 3);
  EXPECT_EQ(window_.Left, 3);
  SetPrinterName("");
}

// Without a printer the user learns it here, before choosing to print, not after the report.
TEST_F(PrinterSettingsTest, SaysSoWhenNoPrinterIsSetUp) {
  SetPrinterName("");
  ASSERT_TRUE(Run());
  EXPECT_EQ(test::ScreenRow(23),
            "No printer is set up (see --printer): a report goes to the screen only.");
  EXPECT_EQ(CellAt(23, 1).fg, kMessageFg);
}

TEST_F(PrinterSettingsTest, ProceedLeavesWithThePrinterAsDestination) {
  // Down and Up cancel out, so Enter takes the item the bar started on, which is Proceed.
  screen_.keys().Key(kKeyDown);
  screen_.keys().Key(kKeyUp);
  screen_.keys().Key(kKeyEnter);
  ASSERT_FALSE(Run());
  EXPECT_EQ(settings_.Destination, 2);
  // Proceed keeps the values for this run without saving them.
  EXPECT_FALSE(dir_.Exists("KINREL.CFG"));
}

TEST_F(PrinterSettingsTest, ToggleSwitchesCompressedAndShowsIt) {
  screen_.keys().Type("1");
  screen_.AtWait([&] {
    // On is stored as -1 and off as 0, so a comparison with 1 would fail.
    EXPECT_EQ(settings_.Compressed, -1);
    EXPECT_EQ(ValueAt(5), "Compressed            ");
    screen_.keys().Type("1");
  });
  ASSERT_TRUE(Run());
  EXPECT_EQ(settings_.Compressed, 0);
  // The values are compared with their blanks up to 22 characters, so the rest of a longer earlier
  // value would show up.
  EXPECT_EQ(ValueAt(5), "Not compressed        ");
}

TEST_F(PrinterSettingsTest, TwoCodesAreShownAndSaved) {
  screen_.keys().Type("2");
  screen_.AtWait([&] {
    EXPECT_EQ(test::ScreenRow(18), std::string(22, ' ') + "First printer code:");
    // Codes 27 and 15 are entered, and the empty third answer ends the list.
    screen_.keys().Type("27\r15\r\r");
  });
  screen_.AtWait([&] {
    EXPECT_EQ(ValueAt(6), "\\027\\015              ");
    for (int row = 18; row <= 22; ++row) EXPECT_EQ(test::ScreenRow(row), "") << row;
    // S saves and stays on the screen; 0 then leaves it.
    screen_.keys().Type("S0");
  });
  ASSERT_FALSE(Run());
  // The first 30 characters are the compressed flag, the count 2 and five code slots of four
  // characters each. An unused slot is a backslash and three blanks.
  EXPECT_EQ(dir_.Read("KINREL.CFG").substr(0, 30), "N\r\n 2 \r\n\\027\\015\\   \\   \\   \r\n");
}

TEST_F(PrinterSettingsTest, CodeAbove255BeepsAndIsAskedAgain) {
  // 3 chooses the item and 300 is the code. It is refused at its third digit, without an Enter,
  // and the first code is asked for again.
  screen_.keys().Type("3300");
  screen_.AtWait([&] {
    EXPECT_EQ(screen_.keys().Bells(), 1);
    EXPECT_EQ(test::ScreenRow(18), std::string(22, ' ') + "First printer code:");
    // 255 is complete at its third digit, so the last 5 already belongs to the second code; the
    // empty answer after it ends the list.
    screen_.keys().Type("2555\r\r");
  });
  ASSERT_TRUE(Run());
  EXPECT_EQ(settings_.CompressOffCount, 2);
  EXPECT_EQ(settings_.CompressOffCodes[0], 255);
  EXPECT_EQ(settings_.CompressOffCodes[1], 5);
  EXPECT_EQ(ValueAt(7), "\\255\\005              ");
}

TEST_F(PrinterSettingsTest, FiveCodesEndTheEntryWithoutASixthPrompt) {
  // The sixth "1" is the menu's: it toggles Compressed.
  screen_.keys().Type("21\r2\r3\r4\r5\r1");
  ASSERT_TRUE(Run());
  EXPECT_EQ(settings_.CompressOnCount, 5);
  EXPECT_EQ(settings_.CompressOnCodes, (std::array<uint8_t, 5>{1, 2, 3, 4, 5}));
  EXPECT_EQ(settings_.Compressed, -1);
  EXPECT_EQ(ValueAt(6), "\\001\\002\\003\\004\\005  ");
}

TEST_F(PrinterSettingsTest, EmptyFirstCodeLeavesNoCodes) {
  // The list starts with one default code, 15, and an empty first answer removes it rather than
  // keeping it.
  screen_.keys().Type("2\r");
  ASSERT_TRUE(Run());
  EXPECT_EQ(settings_.CompressOnCount, 0);
  EXPECT_EQ(ValueAt(6), "No printer codes      ");
}

TEST_F(PrinterSettingsTest, ValuesAreEnteredAtTheirPromptAndEmptyKeepsTheOld) {
  screen_.keys().Type("4");
  screen_.AtWait([&] {
    EXPECT_EQ(test::ScreenRow(18), std::string(22, ' ') + "Number of lines for top margin:");
    // 12 is the top margin. The 9 then chooses paper width from the menu, and the empty answer
    // there keeps 80.
    screen_.keys().Type("12\r9\r");
  });
  screen_.AtWait([&] {
    EXPECT_EQ(test::ScreenRow(18), "");
    EXPECT_EQ(settings_.TopMargin, 12);
    EXPECT_EQ(settings_.PaperWidth, 80);
    EXPECT_EQ(ValueAt(8), " 12 lines             ");
    EXPECT_EQ(ValueAt(13), " 80 spaces            ");
    // The first 9 is the menu item and 999 the width, taken at the third digit without an Enter.
    screen_.keys().Type("9999");
  });
  ASSERT_TRUE(Run());
  EXPECT_EQ(settings_.PaperWidth, 999);
  EXPECT_EQ(ValueAt(13), "999 spaces            ");
}

TEST_F(PrinterSettingsTest, EscSavesAndStaysOnTheScreen) {
  screen_.keys().Key(kKeyEsc);
  ASSERT_TRUE(Run());
  // Nothing was changed, so this is the complete file for the defaults, down to the paper width of
  // 80.
  EXPECT_EQ(dir_.Read("KINREL.CFG"),
            "N\r\n 1 \r\n\\015\\   \\   \\   \\   \r\n 1 \r\n\\018\\   \\   \\   \\   \r\n"
            " 6 \r\n 6 \r\n 0 \r\n 0 \r\n 66 \r\n 80 \r\n");
  EXPECT_EQ(ValueAt(3), "Present values:       ");
}

TEST_F(PrinterSettingsTest, AFailedSaveIsSaid) {
  screen_.keys().Type("S");
  screen_.AtWait([&] {
    EXPECT_EQ(test::ScreenRow(18),
              std::string(22, ' ') + "Could not write KINREL.CFG.  Hit any key");
    screen_.keys().Type(" ");
  });
  bool waiting = false;
  {
    const test::RefusedFileCalls unwritable(
        [](test::FileCall op, const std::string&) { return op == test::FileCall::Create; });
    waiting = Run();
  }
  ASSERT_TRUE(waiting);
  EXPECT_EQ(test::ScreenRow(18), "");
}

}  // namespace
}  // namespace kr
