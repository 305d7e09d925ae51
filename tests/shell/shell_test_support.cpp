#include "shell_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/screen_rows.h"
#include "common/golden_file.h"
#include "common/family_builder.h"
#include "platform/cp437.h"
#include "platform/input.h"
#include "platform/text_screen.h"

namespace kr::test {

void SteppedPresenter::WaitForInput() {
  if (ScriptEmpty() && !steps_.empty()) {
    // Taken off the queue before it runs, so a step never finds itself among those still left.
    std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
  }
  HeadlessPresenter::WaitForInput();
}

ScriptedScreen::ScriptedScreen() {
  SetColours(7, 0);
  ClearScreen();
}

ScriptedScreen::~ScriptedScreen() {
  // Keys may remain in the script or already be handed on; TakeKey drains the latter until it
  // returns 0.
  bool keys_left = !presenter_.ScriptEmpty();
  while (TakeKey() != 0) keys_left = true;
  EXPECT_FALSE(keys_left) << "the script holds keys the program did not read";
  EXPECT_FALSE(presenter_.StepsLeft()) << "the program ended before every step ran";
}

bool RunUntilWaiting(const std::function<void()>& action) {
  try {
    action();
  } catch (const ScriptExhausted&) {
    return true;
  }
  return false;
}

void ExpectGoldenScreen(const std::string& name) {
  ExpectGoldenFile("shell/golden/" + name + ".txt", ScreenText());
}

// Rows count from 1; at() throws for a row off the screen, 0 included.
std::string ScreenRow(int row) { return ScreenLines().at(static_cast<size_t>(row - 1)); }

std::string ScreenSlice(int row, int column, int length) {
  // Cut before converting: a cell is one byte in code page 437 but may take several in UTF-8, so
  // columns would shift.
  return Cp437ToUtf8(RowText(row).substr(static_cast<size_t>(column - 1),
                                         static_cast<size_t>(length)));
}

void WriteFamilyDatabase(const std::string& host_directory) {
  std::filesystem::create_directories(host_directory);
  FamilyBuilder family;
  const int32_t john = family.Person("John", "Smith", 'M', "1820", "1890");
  const int32_t mary = family.Person("Mary", "Jones", 'F', "1825");
  // A braced list is evaluated from left to right, which makes Ann 3 and Tom 4.
  family.Marry(john, mary,
               {family.Person("Ann", "Smith", 'F', "1850"), family.Person("Tom", "Smith", 'M')});
  ASSERT_TRUE(family.Write(host_directory));
}

}  // namespace kr::test
