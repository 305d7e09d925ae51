#include "platform/printer_stream.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/dos_files.h"

namespace kr {
namespace {

struct PrinterState {
  // Unset until first asked: the default is looked up lazily.
  std::optional<std::string> printer_name;
  std::FILE* stream = nullptr;
  bool is_pipe = false;
  bool failed = false;
  std::string problem;
  void (*previous_sigpipe)(int) = SIG_DFL;
};

PrinterState g_printer;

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
    // The command's own output would land on the report screen; a dead command must give a
    // write error, not end the program.
    std::string quiet = "{ " + command + "\n} >/dev/null 2>&1";
    g_printer.previous_sigpipe = std::signal(SIGPIPE, SIG_IGN);
    std::fflush(nullptr);
    g_printer.stream = ::popen(quiet.c_str(), "w");
    if (!g_printer.stream) {
      std::signal(SIGPIPE, g_printer.previous_sigpipe);
      Fail(std::string("cannot start it (") + std::strerror(errno) + ")");
      return false;
    }
    g_printer.is_pipe = true;
    return true;
  }
  if (IsPafDatabaseFile(printer_name)) {
    Fail("a database file is never printed to");
    return false;
  }
  // Opened without waiting: a device or named pipe with nobody reading would otherwise block
  // the program for good. Writes then wait as usual.
  int fd = ::open(printer_name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                  0666);
  if (fd < 0) {
    Fail(errno == ENXIO ? std::string("nothing is reading from it") : std::strerror(errno));
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  g_printer.stream = ::fdopen(fd, "ab");
  if (!g_printer.stream) {
    Fail(std::strerror(errno));
    ::close(fd);
    return false;
  }
  g_printer.is_pipe = false;
  return true;
}

}  // namespace

std::string DefaultPrinterName() { return ExecutableOnPath("lp") ? "|lp -o raw" : std::string(); }

void SetPrinterName(std::string printer_name) {
  ClosePrinter();
  g_printer.printer_name = std::move(printer_name);
}

const std::string& PrinterName() {
  if (!g_printer.printer_name) g_printer.printer_name = DefaultPrinterName();
  return *g_printer.printer_name;
}

bool WritePrinterBytes(std::string_view bytes) {
  if (g_printer.failed) return false;
  if (!g_printer.stream && !OpenStream()) return false;
  if (bytes.empty()) return true;
  if (std::fwrite(bytes.data(), 1, bytes.size(), g_printer.stream) != bytes.size()) {
    Fail(std::string("stopped taking output (") + std::strerror(errno) + ")");
    return false;
  }
  return true;
}

std::string PrinterProblem() { return g_printer.problem; }

bool ClosePrinter() {
  bool ok = !g_printer.failed;
  if (g_printer.stream) {
    if (g_printer.is_pipe) {
      int status = ::pclose(g_printer.stream);
      std::signal(SIGPIPE, g_printer.previous_sigpipe);
      if (ok && (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
        ok = false;
        g_printer.problem = WIFEXITED(status)
                                ? "command failed (status " + std::to_string(WEXITSTATUS(status)) + ")"
                                : std::string("command failed");
      }
    } else if (std::fclose(g_printer.stream) != 0 && ok) {
      ok = false;
      g_printer.problem = std::strerror(errno);
    }
    g_printer.stream = nullptr;
  }
  g_printer.failed = false;
  return ok;
}

}  // namespace kr
