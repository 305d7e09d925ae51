// The terminal presenter in a real terminal: the tests run tools/terminal_probe inside tmux,
// which shows every input event on row 25, and send it keys, mouse bytes, resizes and signals.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "e2e/tmux_session.h"

namespace kr {
namespace {

std::string ProbeCommand(const std::string& locale = "C.UTF-8") {
  return "LC_ALL=" + locale + " " + test::ShellQuote(KR_TERMINAL_PROBE_PATH);
}

struct RefusalCase {
  const char* name;
  const char* prefix;
  const char* suffix;
  const char* message;
};

TEST(TerminalPresenterStart, RefusesWhatCannotShowTheMenus) {
  if (!test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  const RefusalCase cases[] = {
      {"input not a terminal", "", " </dev/null", "standard input or output is not one"},
      {"output not a terminal", "", " >/dev/null", "standard input or output is not one"},
      {"terminal without cursor moves", "TERM=dumb ", "", "\"dumb\" (TERM) cannot show"},
      {"terminal terminfo lacks", "TERM=no-such-terminal ", "", "cannot show the menus"},
      {"no TERM", "TERM= ", "", "TERM is not set"},
  };
  for (const auto& c : cases) {
    test::TmuxSession session;
    ASSERT_TRUE(session.Started());
    session.RunReported(c.prefix + ProbeCommand() + c.suffix);
    EXPECT_TRUE(session.WaitForText(c.message)) << c.name;
    EXPECT_TRUE(session.WaitForText("exit status 3")) << c.name;
  }
}

struct LocaleCase {
  const char* locale;
  const char* glyph_row;
  const char* names_row;
};

TEST(TerminalPresenterStart, GlyphsFollowTheLocale) {
  if (!test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  const LocaleCase cases[] = {
      {"C.UTF-8", "┌─┐▓é═", "Zieliński 山田太郎 Ólafsdóttir Παπαδόπουλος"},
      // Named but not installed: shown as UTF-8 all the same.
      {"xx_XX.UTF-8", "┌─┐▓é═", "Zieliński 山田太郎 Ólafsdóttir Παπαδόπουλος"},
      // Not UTF-8: the terminal's line-drawing set (tmux keeps its letters), "?" for the rest;
      // a wide character keeps its two cells.
      {"C", "lqka?q", "Zieli?ski ? ? ? ?  ?lafsd?ttir ??{???{?????"},
  };
  for (const auto& c : cases) {
    test::TmuxSession session;
    ASSERT_TRUE(session.Started());
    session.RunReported(ProbeCommand(c.locale));
    ASSERT_TRUE(session.WaitForText("probe ready")) << c.locale;
    EXPECT_EQ(session.Row(2), c.glyph_row) << c.locale;
    EXPECT_EQ(session.Row(3), c.names_row) << c.locale;
    session.SendKeys({"q"});
    EXPECT_TRUE(session.WaitForRestoredExit(0)) << c.locale;
  }
}

struct TerminalCase {
  const char* name;
  const char* terminal;
  // How the terminal writes the probe's first row, PC yellow on red.
  const char* yellow_on_red;
};

void PrintTo(const TerminalCase& terminal, std::ostream* out) { *out << terminal.terminal; }

class TerminalPresenterTest : public ::testing::TestWithParam<TerminalCase> {
 protected:
  void SetUp() override {
    if (!test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    session_ = std::make_unique<test::TmuxSession>(GetParam().terminal);
    ASSERT_TRUE(session_->Started());
    session_->RunReported(ProbeCommand());
    ASSERT_TRUE(session_->WaitForText("probe ready"));
  }
  void TearDown() override { session_.reset(); }

  // Sends the keys and waits for the probe to show the next event.
  ::testing::AssertionResult Expect(const std::vector<std::string>& keys,
                                    const std::string& event) {
    session_->SendKeys(keys);
    return session_->WaitForRow(25, fmt::format("event {} {}", ++events_, event));
  }

  std::unique_ptr<test::TmuxSession> session_;
  int events_ = 0;
};

TEST_P(TerminalPresenterTest, DrawsGlyphsAndColoursInTheTopLeftEightyByTwentyFive) {
  EXPECT_EQ(session_->RowWithColours(1).rfind(GetParam().yellow_on_red + std::string("probe"), 0),
            0u)
      << session_->RowWithColours(1);
  EXPECT_EQ(session_->Row(2), "┌─┐▓é═");
  EXPECT_EQ(session_->Row(24), std::string(79, ' ') + "Z");
  EXPECT_TRUE(session_->WaitForText("mouse 2"));
  session_->SendKeys({"q"});
  EXPECT_TRUE(session_->WaitForRestoredExit(0));
}

TEST_P(TerminalPresenterTest, KeysArriveAsPcKeyCodes) {
  struct KeyCase {
    const char* tmux_key;
    int code;
  };
  const KeyCase cases[] = {
      {"Up", 18432},     {"Down", 20480},     {"Left", 19200},    {"Right", 19712},
      {"Home", 18176},   {"End", 20224},      {"PPage", 18688},   {"NPage", 20736},
      {"IC", 20992},     {"DC", 21248},       {"F1", 15104},      {"F2", 15360},
      {"F10", 17408},    {"BTab", 3840},      {"Enter", 13},      {"Tab", 9},
      {"BSpace", 8},     {"Escape", 27},      {"C-Left", 29440},  {"C-Right", 29696},
      {"C-y", 25},       {"a", 97},           {"Z", 90},
      // The terminal driver's flow control, quit and literal-next keys reach the program.
      {"C-s", 19},       {"C-q", 17},         {"C-v", 22},        {"C-\\", 28},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Expect({c.tmux_key}, fmt::format("key {}", c.code))) << c.tmux_key;
  }
}

TEST_P(TerminalPresenterTest, TypedUtf8BecomesCp437AndEscAnswersAlone) {
  session_->Type("é");
  EXPECT_TRUE(session_->WaitForRow(25, fmt::format("event {} key 130", ++events_)));
  // A letter the PC set lacks is "?" as a key, and itself as the character typed.
  session_->Type("ł");
  EXPECT_TRUE(session_->WaitForRow(25, fmt::format("event {} key 63 char 322", ++events_)));
  session_->Type("山");
  EXPECT_TRUE(session_->WaitForRow(25, fmt::format("event {} key 63 char 23665", ++events_)));
  // Esc followed at once by a letter is two keys, not an Alt combination.
  session_->SendKeys({"Escape", "x"});
  EXPECT_TRUE(session_->WaitForRow(25, fmt::format("event {} key 120", events_ += 2)));
}

TEST_P(TerminalPresenterTest, MousePressAndReleaseInTextCells) {
  // X10 mouse reports: button byte, column and row, each offset by 32.
  session_->SendBytes({0x1b, '[', 'M', 32 + 0, 32 + 10, 32 + 5});
  EXPECT_TRUE(session_->WaitForRow(25, "event 1 mouse left true right false row 5 column 10"));
  session_->SendBytes({0x1b, '[', 'M', 32 + 3, 32 + 12, 32 + 6});
  EXPECT_TRUE(session_->WaitForRow(25, "event 2 mouse left false right false row 6 column 12"));
  // The wheel: buttons 64 and 65, up and down, with no release.
  session_->SendBytes({0x1b, '[', 'M', 32 + 64, 32 + 12, 32 + 6});
  EXPECT_TRUE(session_->WaitForRow(25, "event 3 wheel -1"));
  session_->SendBytes({0x1b, '[', 'M', 32 + 65, 32 + 12, 32 + 6});
  EXPECT_TRUE(session_->WaitForRow(25, "event 4 wheel 1"));
}

TEST_P(TerminalPresenterTest, CursorShownHiddenAndPlaced) {
  ASSERT_TRUE(Expect({"b"}, "key 98"));
  EXPECT_EQ(session_->PaneFormat("#{cursor_flag} #{cursor_x} #{cursor_y}"), "1 19 9");
  ASSERT_TRUE(Expect({"h"}, "key 104"));
  EXPECT_EQ(session_->PaneFormat("#{cursor_flag}"), "0");
  ASSERT_TRUE(Expect({"u"}, "key 117"));
  EXPECT_EQ(session_->PaneFormat("#{cursor_flag}"), "1");
  session_->SendKeys({"q"});
  EXPECT_TRUE(session_->WaitForRestoredExit(0));
}

TEST_P(TerminalPresenterTest, LongOutputEndsFullyDrawn) {
  ASSERT_TRUE(Expect({"o"}, "key 111"));
  EXPECT_TRUE(session_->WaitForRow(23, "output line 3000"));
  EXPECT_EQ(session_->Row(1), "output line 2978");
}

TEST_P(TerminalPresenterTest, SmallTerminalGetsAMessageUntilEnlarged) {
  session_->Resize(60, 20);
  ASSERT_TRUE(session_->WaitForText("Please enlarge the terminal to at least 80 x 25"));
  EXPECT_TRUE(session_->WaitForText("The terminal is now 60 x 20."));
  session_->SendKeys({"x"});  // not seen: the user cannot see what it would answer
  // Curses reports a pending resize before pending keys, so the key must be read first.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  session_->Resize(80, 25);
  ASSERT_TRUE(session_->WaitForText("probe ready"));
  EXPECT_EQ(session_->Row(2), "┌─┐▓é═");
  EXPECT_TRUE(Expect({"y"}, "key 121"));
}

TEST_P(TerminalPresenterTest, CtrlCRestoresTheTerminal) {
  session_->SendKeys({"C-c"});
  EXPECT_TRUE(session_->WaitForRestoredExit(128 + SIGINT));
}

TEST_P(TerminalPresenterTest, SigtermRestoresTheTerminal) {
  const std::string first = session_->Row(1);
  const int pid = std::atoi(first.substr(first.find("pid ") + 4).c_str());
  ASSERT_GT(pid, 1);
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_TRUE(session_->WaitForRestoredExit(128 + SIGTERM));
}

TEST_P(TerminalPresenterTest, ACrashStillGivesTheTerminalBack) {
  const std::string first = session_->Row(1);
  const int pid = std::atoi(first.substr(first.find("pid ") + 4).c_str());
  ASSERT_GT(pid, 1);
  ASSERT_EQ(kill(pid, SIGSEGV), 0);
  EXPECT_TRUE(session_->WaitForRestoredExit(128 + SIGSEGV));
}

TEST_P(TerminalPresenterTest, FatalErrorRestoresTheTerminalThenShowsTheMessage) {
  session_->SendKeys({"f"});
  EXPECT_TRUE(session_->WaitForRestoredExit(1));
  EXPECT_TRUE(session_->WaitForText("probe failure"));
}

// A terminal of 256 colours with cursor styles, and one of 8 colours, where bright yellow is
// bold brown.
INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalPresenterTest,
    ::testing::Values(TerminalCase{"Colours256", "tmux-256color", "\033[93m\033[41m"},
                      TerminalCase{"Colours8", "screen", "\033[1m\033[33m\033[41m"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kr
