#pragma once
// A real terminal for end-to-end tests: a detached tmux session of its own server, of exactly
// the size asked for, running a plain shell. Keys go in by send-keys, the screen comes back by
// capture-pane. Every wait has a timeout; the destructor ends the server, so a test that fails
// half-way leaves nothing running.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace kr::test {

using namespace std::chrono_literals;

class TmuxSession {
 public:
  static bool Available();

  // terminal: the TERM the session gives its pane ("tmux-256color", "screen", ...).
  explicit TmuxSession(const std::string& terminal = "tmux-256color", int columns = 80,
                       int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool Started() const { return started_; }

  // Types a command line into the shell, wrapped so that the shell prints "exit status N" and,
  // when the terminal modes are what they were before, "terminal modes restored".
  void RunReported(const std::string& command_line);
  // tmux key names, each one key: "Down", "Enter", "C-c", "F2", "BTab".
  void SendKeys(const std::vector<std::string>& keys);
  // Text typed as it stands, UTF-8.
  void Type(const std::string& text);
  // Bytes sent to the program as if the terminal had sent them (escape sequences, mouse).
  void SendBytes(const std::vector<int>& bytes);
  void Resize(int columns, int rows);

  std::vector<std::string> Lines(bool with_colours = false);
  std::string Text();
  // The text of one row (from 1), trailing blanks removed.
  std::string Row(int row);
  // The same with the terminal's colour sequences in it, as tmux writes them.
  std::string RowWithColours(int row);
  // From now on, every byte the program writes to the terminal is appended to the file.
  void RecordOutput(const std::string& path);
  // A tmux format of the pane, e.g. "#{alternate_on}".
  std::string PaneFormat(const std::string& format);

  // Success once the text is on the screen; otherwise a failure showing the last screen.
  ::testing::AssertionResult WaitForText(const std::string& text,
                                         std::chrono::milliseconds timeout = 15s);
  ::testing::AssertionResult WaitForRow(int row, const std::string& text,
                                        std::chrono::milliseconds timeout = 15s);
  // After the program ended: the shell reports the status and the modes, the alternate screen
  // is gone, the cursor shows and the mouse is no longer reported.
  ::testing::AssertionResult WaitForRestoredExit(int status,
                                                 std::chrono::milliseconds timeout = 15s);

 private:
  int Tmux(const std::string& arguments);
  std::string TmuxOutput(const std::string& arguments);

  std::string socket_;
  std::string socket_path_;
  bool started_ = false;
};

// A shell word that stands for text exactly.
std::string ShellQuote(const std::string& text);

}  // namespace kr::test
