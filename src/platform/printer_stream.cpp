#include "platform/printer_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "platform/child_process.h"
#include "platform/dos_files.h"
#include "platform/program_exit.h"

namespace kr {
namespace {

// A printer that takes no byte for this long is given up: a command that never reads, a device
// that is off, a named pipe whose reader stopped. KINREL_PRINTER_STALL_MS sets another limit,
// so that the tests of a stalled printer need not wait out ten seconds.
constexpr auto kStallLimit = std::chrono::milliseconds(10000);
constexpr int kPollSlice_ms = 100;
constexpr size_t kBufferSize = 8192;

struct PrinterState {
  // Empty: no printer, until the program names one or the print queue.
  std::string printer_name;
  int fd = -1;
  std::string buffer;
  pid_t command = -1;  // the printer command, leader of its own process group
  bool failed = false;
  std::string problem;
  void (*previous_sigpipe)(int) = SIG_DFL;
  // Set while the printer is the print queue: the stream so far waits here for ClosePrinter.
  PrintQueueDelivery queue;
  std::string queued;
};

// Short, as messages on the bottom row name it: "Printer print queue: ...".
constexpr std::string_view kPrintQueueName = "print queue";

PrinterState g_printer;

// Within a run of reports, once its printer has stalled: what the run's later reports are told
// at once, without waiting for the printer again.
struct StalledRun {
  bool running = false;
  std::optional<std::string> stalled;
};

StalledRun g_run;

bool ExecutableOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view rest = path;
  while (true) {
    size_t colon = rest.find(':');
    std::string directory(rest.substr(0, colon));
    if (directory.empty()) directory = ".";
    std::string candidate = directory + "/" + name;
    if (HostIsFile(candidate) && ::access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

void Fail(std::string problem) {
  g_printer.failed = true;
  g_printer.problem = std::move(problem);
}

std::chrono::milliseconds StallLimit() {
  const char* setting = std::getenv("KINREL_PRINTER_STALL_MS");
  if (setting && *setting) {
    char* end = nullptr;
    const long milliseconds = std::strtol(setting, &end, 10);
    if (*end == '\0' && milliseconds > 0) return std::chrono::milliseconds(milliseconds);
  }
  return kStallLimit;
}

bool Stalled(std::chrono::steady_clock::time_point last_progress) {
  return std::chrono::steady_clock::now() - last_progress >= StallLimit();
}

// The printer took nothing for the stall limit; the rest of a run does not wait for it again.
void FailStalled() {
  const double seconds = static_cast<double>(StallLimit().count()) / 1000;
  Fail(fmt::format("took nothing for {:g} second{} and was left", seconds,
                   seconds == 1 ? "" : "s"));
  if (g_run.running) g_run.stalled = g_printer.problem;
}

// The command runs in a process group of its own, so that the program can end the whole of it
// (a shell and what it started) when the user interrupts a report; it starts with the default
// handling of the signals the program itself ignores.
bool StartCommand(const std::string& command) {
  // The command's own output would land on the report screen.
  const std::string quiet = "{ " + command + "\n} >/dev/null 2>&1";
  const StartedChild child = StartChild("/bin/sh", {"sh", "-c", quiet}, ChildGroup::Own, ChildOutput::Inherited);
  if (child.pid < 0) {
    Fail(std::string("cannot start it (") + std::strerror(child.error) + ")");
    return false;
  }
  // A command that ends early must give a write error, not end the program.
  g_printer.previous_sigpipe = std::signal(SIGPIPE, SIG_IGN);
  g_printer.command = child.pid;
  g_printer.fd = child.input;
  ::fcntl(g_printer.fd, F_SETFL, O_NONBLOCK);
  return true;
}

bool OpenStream() {
  const std::string& printer_name = PrinterName();
  if (printer_name.empty()) {
    Fail("no printer is set up");
    return false;
  }
  if (printer_name.front() == '|') {
    std::string command = printer_name.substr(1);
    if (command.find_first_not_of(' ') == std::string::npos) {
      Fail("the command is empty");
      return false;
    }
    return StartCommand(command);
  }
  // Through a symbolic link too: the name the file has in its own directory is what counts.
  std::error_code error;
  const std::string target = std::filesystem::weakly_canonical(printer_name, error).string();
  if (IsPafDatabaseFile(printer_name) || (!error && IsPafDatabaseFile(target))) {
    Fail("a database file is never printed to");
    return false;
  }
  // Opened without waiting: a device or named pipe with nobody reading would otherwise block
  // the program for good. Writes wait in slices, so that a stalled printer is noticed.
  const int fd = ::open(printer_name.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    Fail(errno == ENXIO ? std::string("nothing is reading from it") : std::strerror(errno));
    return false;
  }
  g_printer.fd = fd;
  return true;
}

// Writes the buffer out, waiting while the printer takes bytes; false, with the problem set,
// when it stopped taking them, took none for the stall limit, or the program is being ended.
bool Drain() {
  const char* next = g_printer.buffer.data();
  size_t left = g_printer.buffer.size();
  auto last_progress = std::chrono::steady_clock::now();
  while (left > 0) {
    const ssize_t written = ::write(g_printer.fd, next, left);
    if (written > 0) {
      next += written;
      left -= static_cast<size_t>(written);
      last_progress = std::chrono::steady_clock::now();
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN) {
      Fail(std::string("stopped taking output (") + std::strerror(errno) + ")");
      break;
    }
    if (InterruptRequested()) {
      Fail("ended with the program");
      break;
    }
    if (Stalled(last_progress)) {
      FailStalled();
      break;
    }
    pollfd wait{g_printer.fd, POLLOUT, 0};
    ::poll(&wait, 1, kPollSlice_ms);
  }
  g_printer.buffer.clear();
  return !g_printer.failed;
}

// Bytes written that the reader of a pipe has not taken yet stay in the pipe after the last
// write; a reader that takes none of them for the stall limit has stopped. True once the pipe is
// empty or its reader gone.
bool AwaitPipeEmptied() {
  struct stat info {};
  if (::fstat(g_printer.fd, &info) != 0 || !S_ISFIFO(info.st_mode)) return true;
  int waiting = 0;
  auto last_progress = std::chrono::steady_clock::now();
  while (::ioctl(g_printer.fd, FIONREAD, &waiting) == 0 && waiting > 0) {
    // A command that ended leaves what it did not read; it is not waited for.
    siginfo_t ended{};
    if (g_printer.command >= 0 &&
        ::waitid(P_PID, static_cast<id_t>(g_printer.command), &ended,
                 WEXITED | WNOHANG | WNOWAIT) == 0 &&
        ended.si_pid != 0) {
      return true;
    }
    if (InterruptRequested()) {
      Fail("ended with the program");
      return false;
    }
    if (Stalled(last_progress)) {
      FailStalled();
      return false;
    }
    ::usleep(kPollSlice_ms * 1000);
    int now_waiting = 0;
    if (::ioctl(g_printer.fd, FIONREAD, &now_waiting) == 0 && now_waiting < waiting) {
      last_progress = std::chrono::steady_clock::now();
    }
  }
  return true;
}

// The command's exit status once it ended. It took every byte, so it is given the time it
// needs, except that an interrupted program ends its whole process group, as it does one that
// was left; -1 then.
int EndCommand() {
  const pid_t pid = g_printer.command;
  g_printer.command = -1;
  int status = 0;
  for (;;) {
    if (InterruptRequested() || g_printer.failed) {
      ::kill(-pid, SIGTERM);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) return status;
    if (ended < 0 && errno != EINTR) return -1;
    ::usleep(kPollSlice_ms * 1000);
  }
}

// The failed printer's problem, "Printer NAME: why", or "Printer: why" when no printer is named.
PrinterOutcome Failure() {
  const std::string& name = g_printer.printer_name;
  return {g_run.stalled ? PrinterEnd::Stalled : PrinterEnd::Failed,
          {name.empty() ? "Printer" : "Printer ", name, ": " + g_printer.problem}};
}

}  // namespace

bool PrintQueueAvailable() { return ExecutableOnPath("lp"); }

void SetPrinterName(std::string printer_name) {
  ClosePrinter();
  g_printer.queue = nullptr;
  g_printer.printer_name = std::move(printer_name);
  g_run.stalled.reset();
}

void UsePrintQueue(PrintQueueDelivery delivery) {
  ClosePrinter();
  g_printer.queue = std::move(delivery);
  g_printer.printer_name = std::string(kPrintQueueName);
}

bool PrinterIsPrintQueue() { return static_cast<bool>(g_printer.queue); }

PrinterChoice ChosenPrinter() { return {g_printer.printer_name, g_printer.queue}; }

void ChoosePrinter(PrinterChoice choice) {
  ClosePrinter();
  g_printer.printer_name = std::move(choice.name);
  g_printer.queue = std::move(choice.queue);
}

PrinterRun::PrinterRun() { g_run = StalledRun{true, std::nullopt}; }

PrinterRun::~PrinterRun() { g_run = StalledRun{}; }

bool PrinterStalledInRun() { return g_run.stalled.has_value(); }

const std::string& PrinterName() {
  return g_printer.printer_name;
}

void RefusePrinter(std::string problem) {
  if (!g_printer.failed) Fail(std::move(problem));
}

PrinterOutcome WritePrinterBytes(std::string_view bytes) {
  if (g_printer.failed) return Failure();
  if (g_run.stalled) {
    Fail(*g_run.stalled);
    return Failure();
  }
  if (g_printer.queue) {
    g_printer.queued.append(bytes);
    return {};
  }
  if (g_printer.fd < 0 && !OpenStream()) return Failure();
  g_printer.buffer.append(bytes);
  if (g_printer.buffer.size() < kBufferSize || Drain()) return {};
  return Failure();
}

PrinterOutcome ClosePrinter() {
  if (g_printer.queue && !g_printer.queued.empty() && !g_printer.failed) {
    const Problem problem = g_printer.queue(g_printer.queued);
    if (!problem.empty()) Fail(problem.Whole());
  }
  g_printer.queued.clear();
  if (g_printer.fd >= 0) {
    if (!g_printer.failed && Drain()) AwaitPipeEmptied();
    const bool is_command = g_printer.command >= 0;
    if (::close(g_printer.fd) != 0 && !g_printer.failed && !is_command) Fail(std::strerror(errno));
    g_printer.fd = -1;
    if (is_command) {
      // A dead command's broken pipe only says so now; the program's own handling comes back.
      const bool failed_before = g_printer.failed;
      const int status = EndCommand();
      std::signal(SIGPIPE, g_printer.previous_sigpipe);
      if (!failed_before) {
        if (status == -1) {
          Fail("command failed");
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
          Fail(WIFEXITED(status)
                   ? "command failed (status " + std::to_string(WEXITSTATUS(status)) + ")"
                   : std::string("command failed"));
        }
      }
    }
  }
  g_printer.buffer.clear();
  PrinterOutcome closed = g_printer.failed ? Failure() : PrinterOutcome{};
  g_printer.failed = false;
  return closed;
}

}  // namespace kr
