#include "report/report_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "platform/dos_files.h"
#include "platform/input.h"
#include "platform/program_exit.h"
#include "report/report_output.h"
#include "ui/keyboard.h"

namespace kr {
namespace {

constexpr uint16_t kEscape = 27;
constexpr auto kRetryEvery = std::chrono::milliseconds(50);

std::optional<std::chrono::milliseconds> g_wait_limit;

enum class Attempt { Taken, Busy, Unlockable };

Attempt TryLock(int fd) {
  if (fd < 0) return Attempt::Unlockable;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return Attempt::Busy;
    if (errno != EINTR) return Attempt::Unlockable;
  }
  return Attempt::Taken;
}

}  // namespace

void SetReportWaitLimit(std::optional<std::chrono::milliseconds> limit) { g_wait_limit = limit; }

ReportLock::ReportLock(std::string_view directory) {
  const std::string host_path = HostPath(directory);
  if (!host_path.empty()) {
    fd_ = ::open(host_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  Attempt attempt = TryLock(fd_);
  if (attempt != Attempt::Busy) {
    held_ = true;
    if (attempt == Attempt::Taken) names_.emplace(directory);
    return;
  }
  ShowReportNote("Another report is using this database; waiting...");
  RefreshScreen();
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    std::this_thread::sleep_for(kRetryEvery);
    attempt = TryLock(fd_);
    if (attempt != Attempt::Busy) {
      held_ = true;
      if (attempt == Attempt::Taken) names_.emplace(directory);
      return;
    }
    if (InterruptRequested()) return;
    if (PollKey() == kEscape) {
      NoteReportProblem(ReportEnd::NotMade, {"Another report is using this database", {}, {}});
      return;
    }
    if (g_wait_limit && std::chrono::steady_clock::now() - start >= *g_wait_limit) {
      NoteReportProblem(
          ReportEnd::NotMade,
          {fmt::format("Another report used this database for {} s",
                       std::chrono::duration_cast<std::chrono::seconds>(*g_wait_limit).count()),
           {}, {}});
      return;
    }
  }
}

ReportLock::~ReportLock() {
  // Closing the descriptor drops the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace kr
