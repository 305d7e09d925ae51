#pragma once
// Every way out of the program passes here, so the terminal is restored and a report's work
// files are removed whether the program ends normally, by Ctrl-C, by SIGTERM or on a fatal
// error.
#include <functional>
#include <string_view>

namespace kr {

// A cleanup that EndProgram and FailProgram run while the scope lasts: cleanups run last-added
// first, once. Leaving the scope removes it without running it.
class ExitCleanup {
 public:
  explicit ExitCleanup(std::function<void()> cleanup);
  ~ExitCleanup();
  ExitCleanup(const ExitCleanup&) = delete;
  ExitCleanup& operator=(const ExitCleanup&) = delete;

 private:
  int id_;
};

[[noreturn]] void EndProgram(int status);
// Prints the message at the cursor with a line end, shows the screen, runs the cleanups (which
// restore the terminal), repeats the message on standard error and ends with status 1.
[[noreturn]] void FailProgram(std::string_view message);

// SIGINT, SIGTERM and every other signal that would end the program (SIGHUP, SIGQUIT, SIGUSR1,
// SIGALRM, SIGXCPU, ...) only set a flag: waits for input end the program through EndProgram and a
// report in progress stops at its next stop test, so cleanups never run inside a signal handler.
// SIGXFSZ is ignored, so a file limit shows as a failed write.
void InstallInterruptHandlers();
bool InterruptRequested();

// From now on an allocation that fails ends the program as a fatal error does, instead of an
// abort: "kinrel: out of memory" on standard error, the cleanups run (the terminal restored, a
// report's work files and a half-made file removed), status 1. Memory set aside now is given
// back first, so that the cleanups have room to run.
void InstallOutOfMemoryEnd();

// A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) runs restore once, best effort, so the
// user's terminal is usable afterwards, then ends the program by the same signal.
void InstallCrashRestore(void (*restore)());
int InterruptExitStatus();

}  // namespace kr
