/*
 * Drives a tmux server through shell commands and reads its screen back as text. Input methods
 * build a send-keys command and return without waiting for the program, so a test follows them
 * with one of the waits, which capture the screen again and again until it matches or time runs
 * out. The constructor sets up the server, session and shell, and every later command reaches them
 * through the same socket name. RunReported and WaitForRestoredExit belong together: the first
 * makes the shell print the lines that the second looks for.
 */
#include "e2e/tmux_session.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace kr::test {
namespace {

// The pause between two captures; a wait of 15 s makes about 300 of them at most.
constexpr auto kPollInterval = 50ms;
// One fixed name is enough, since each object talks to a server of its own.
constexpr const char* kSessionName = "kr";

std::string ScreenForFailure(const std::vector<std::string>& lines) {
  std::string text = "screen:\n";
  for (const auto& line : lines) text += "|" + line + "\n";
  return text;
}

}  // namespace

// Inside single quotes the shell treats nothing as special except the closing quote. A quote in
// the text therefore closes the word, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

bool TmuxSession::Available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(const std::string& terminal, int columns, int rows) {
  static std::atomic<int> counter{0};
  // The process id keeps test programs running side by side apart, and the counter does so for
  // sessions within one program: kr-e2e-4711-0, then kr-e2e-4711-1.
  socket_ = "kr-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  // A shell without start-up files and with a prompt of its own, so the screen holds only
  // what the test typed and what the program showed.
  const std::string shell = "env -u ENV PS1='$ ' sh";
  // One tmux call carries all the steps, as a server without sessions may exit between calls. The
  // terminal type is set before new-session because it applies only to panes made later. Turning
  // the status line off gives its row to the pane, so that the program gets all the rows asked
  // for.
  started_ =
      Tmux("start-server \\; set-option -g default-terminal " + ShellQuote(terminal) +
           " \\; new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
           " -s " + kSessionName + " " + ShellQuote(shell) + " \\; set-option -g status off") == 0;
  if (!started_) return;
  // Asked for now, while the server can still answer; the destructor needs the path after the
  // server is gone.
  socket_path_ = PaneFormat("#{socket_path}");
  WaitForText("$", 5s);
}

TmuxSession::~TmuxSession() {
  if (!started_) return;
  Tmux("kill-server");
  // The server leaves its socket behind when it is killed.
  if (!socket_path_.empty()) std::remove(socket_path_.c_str());
}

int TmuxSession::Tmux(const std::string& arguments) {
  // The arguments go into a shell command as they are, so callers must quote them. Without TMUX in
  // the environment and with an empty configuration, the result does not depend on a tmux the
  // tests themselves run in or on the user's settings.
  const std::string command =
      "env -u TMUX tmux -L " + socket_ + " -f /dev/null " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str());
}

std::string TmuxSession::TmuxOutput(const std::string& arguments) {
  const std::string command =
      "env -u TMUX tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>/dev/null";
  std::string output;
  // If the pipe cannot be opened or tmux fails, the result is simply empty or short. Lines then
  // has no rows to give, and a wait keeps trying until its deadline.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
  }
  return output;
}

void TmuxSession::RecordOutput(const std::string& path) {
  // Quoted twice because two shells read it: the inner quotes protect the path in the shell that
  // tmux starts, the outer ones keep the whole cat command one word here.
  Tmux("pipe-pane -O -t " + std::string(kSessionName) + " " +
       ShellQuote("cat >> " + ShellQuote(path)));
}

void TmuxSession::RunReported(const std::string& command_line) {
  // The quotes split the reported words, so that the typed line itself never reads as the
  // report.
  Type("S=$(stty -g); " + command_line +
       "; echo \"exit\" \"status $?\"; [ \"$(stty -g)\" = \"$S\" ] && echo \"terminal modes\" "
       "\"restored\"");
  SendKeys({"Enter"});
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  // All keys travel in one command, so Escape and x arrive with no pause between them.
  std::string arguments = "send-keys -t " + std::string(kSessionName);
  for (const auto& key : keys) arguments += " " + ShellQuote(key);
  Tmux(arguments);
}

void TmuxSession::Type(const std::string& text) {
  // With -l the word Enter is typed as five letters instead of pressing the key, and -- lets the
  // text begin with a dash.
  Tmux("send-keys -t " + std::string(kSessionName) + " -l -- " + ShellQuote(text));
}

void TmuxSession::SendBytes(const std::vector<int>& bytes) {
  std::ostringstream arguments;
  arguments << "send-keys -t " << kSessionName << " -H";
  // -H takes hexadecimal numbers: the bytes 27, 91, 77, 32, 42, 37 are sent as 1b 5b 4d 20 2a 25.
  for (int byte : bytes) arguments << ' ' << std::hex << byte;
  Tmux(arguments.str());
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux("resize-window -t " + std::string(kSessionName) + " -x " + std::to_string(columns) + " -y " +
       std::to_string(rows));
}

std::vector<std::string> TmuxSession::Lines(bool with_colours) {
  std::vector<std::string> lines;
  std::istringstream text(TmuxOutput(std::string("capture-pane -p ") + (with_colours ? "-e " : "") +
                                     "-t " + kSessionName));
  // Blank rows stay in the list as empty strings, so that row n of the screen is always element n
  // - 1.
  for (std::string line; std::getline(text, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string TmuxSession::Text() {
  std::string text;
  for (const auto& line : Lines()) text += line + "\n";
  return text;
}

std::string TmuxSession::Row(int row) {
  auto lines = Lines();
  // A row outside the capture gives an empty string, just like a blank one. Each call captures
  // anew, so two calls may see different moments.
  return row >= 1 && row <= static_cast<int>(lines.size()) ? lines[row - 1] : std::string();
}

std::string TmuxSession::RowWithColours(int row) {
  auto lines = Lines(true);
  return row >= 1 && row <= static_cast<int>(lines.size()) ? lines[row - 1] : std::string();
}

std::string TmuxSession::PaneFormat(const std::string& format) {
  std::string value =
      TmuxOutput("display-message -p -t " + std::string(kSessionName) + " " + ShellQuote(format));
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

::testing::AssertionResult TmuxSession::WaitForText(const std::string& text,
                                                    std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::vector<std::string> lines;
  for (;;) {
    // The screen is read before the clock, so even a timeout of zero looks once. The match lies
    // within a single row: text that wraps is not found, while old text still on the screen counts
    // at once.
    lines = Lines();
    for (const auto& line : lines) {
      if (line.find(text) != std::string::npos) return ::testing::AssertionSuccess();
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(kPollInterval);
  }
  return ::testing::AssertionFailure()
         << "\"" << text << "\" did not appear; " << ScreenForFailure(lines);
}

::testing::AssertionResult TmuxSession::WaitForRow(int row, const std::string& text,
                                                   std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::vector<std::string> lines;
  for (;;) {
    lines = Lines();
    // The whole row must be equal. A search would accept "event 1 key 9" while the row reads
    // "event 1 key 97".
    if (row >= 1 && row <= static_cast<int>(lines.size()) && lines[row - 1] == text) {
      return ::testing::AssertionSuccess();
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(kPollInterval);
  }
  return ::testing::AssertionFailure()
         << "row " << row << " never read \"" << text << "\"; " << ScreenForFailure(lines);
}

::testing::AssertionResult TmuxSession::WaitForRestoredExit(int status,
                                                            std::chrono::milliseconds timeout) {
  if (auto shown = WaitForText("exit status " + std::to_string(status), timeout); !shown) {
    return shown;
  }
  // A short timeout will do, since the same command line prints this right after the status. If
  // the modes differ, the shell prints nothing and the wait fails.
  if (auto shown = WaitForText("terminal modes restored", 2s); !shown) return shown;
  // Asked only after the shell has reported, when the program has ended and can no longer change
  // these flags.
  const std::string flags = PaneFormat("#{alternate_on} #{cursor_flag} #{mouse_any_flag}");
  if (flags != "0 1 0") {
    return ::testing::AssertionFailure()
           << "alternate screen, cursor shown, mouse reported: \"" << flags
           << "\" instead of \"0 1 0\"; " << ScreenForFailure(Lines());
  }
  return ::testing::AssertionSuccess();
}

}  // namespace kr::test
