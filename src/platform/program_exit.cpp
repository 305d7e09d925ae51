#include "platform/program_exit.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/input.h"
#include "platform/mapped_file.h"
#include "platform/text_screen.h"

namespace kr {
namespace {

using Cleanups = std::vector<std::pair<int, std::function<void()>>>;

// Made on first use and never destroyed: a cleanup held by a static object may be added before
// this file's statics are made, or removed after they are gone.
Cleanups& ExitCleanups() {
  static Cleanups* cleanups = new Cleanups;
  return *cleanups;
}

int g_next_cleanup_id = 1;
volatile std::sig_atomic_t g_interrupt_signal = 0;

void OnInterrupt(int signal_number) { g_interrupt_signal = signal_number; }

void (*volatile g_crash_restore)() = nullptr;

void OnCrash(int signal_number, siginfo_t* info, void*) {
  // A mapped file cut short while it is read is no crash: it reads as zeros from then on.
  if (signal_number == SIGBUS && RecoverMappedFileFault(info->si_addr)) return;
  void (*restore)() = g_crash_restore;
  g_crash_restore = nullptr;
  if (restore) restore();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void RunCleanups() {
  Cleanups& cleanups = ExitCleanups();
  while (!cleanups.empty()) {
    auto cleanup = std::move(cleanups.back().second);
    cleanups.pop_back();
    if (cleanup) cleanup();
  }
}

}  // namespace

ExitCleanup::ExitCleanup(std::function<void()> cleanup) : id_(g_next_cleanup_id++) {
  ExitCleanups().emplace_back(id_, std::move(cleanup));
}

ExitCleanup::~ExitCleanup() {
  std::erase_if(ExitCleanups(), [this](const auto& entry) { return entry.first == id_; });
}

void EndProgram(int status) {
  RunCleanups();
  std::fflush(stdout);
  std::exit(status);
}

void FailProgram(std::string_view message) {
  // The message goes to standard error below; a report read from standard output must not end
  // in it.
  const LineTranscript no_transcript(nullptr);
  PrintLine(message);
  RefreshScreen();
  RunCleanups();
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::exit(1);
}

namespace {

void* g_memory_set_aside = nullptr;

void EndOutOfMemory() {
  std::free(g_memory_set_aside);
  g_memory_set_aside = nullptr;
  // Once only: a cleanup that runs out of memory again ends the program at once.
  std::set_new_handler(nullptr);
  RunCleanups();
  std::fflush(stdout);
  std::fputs("kinrel: out of memory\n", stderr);
  std::_Exit(1);
}

}  // namespace

void InstallOutOfMemoryEnd() {
  constexpr size_t kSetAside = 4 << 20;
  if (!g_memory_set_aside) g_memory_set_aside = std::malloc(kSetAside);
  std::set_new_handler(EndOutOfMemory);
}

void InstallInterruptHandlers() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // Every signal whose default is to end the program, apart from the crashes: a closed
  // terminal (SIGHUP), a quit key, a CPU limit or a stray kill would otherwise leave the work
  // files in a directory that other users' reports share.
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                            SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR, SIGIO, SIGSTKFLT, SIGPIPE}) {
    sigaction(signal_number, &action, nullptr);
  }
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    sigaction(signal_number, &action, nullptr);
  }
  // A file grown past the size limit then fails its write, which every writer already handles.
  std::signal(SIGXFSZ, SIG_IGN);
}

bool InterruptRequested() { return g_interrupt_signal != 0; }

void InstallCrashRestore(void (*restore)()) {
  g_crash_restore = restore;
  struct sigaction action {};
  action.sa_sigaction = OnCrash;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    // SIGBUS stays with the handler after a mapped file's fault, which the program survives.
    action.sa_flags = SA_SIGINFO | (signal_number == SIGBUS ? 0 : SA_RESETHAND);
    sigaction(signal_number, &action, nullptr);
  }
}

int InterruptExitStatus() { return 128 + g_interrupt_signal; }

}  // namespace kr
