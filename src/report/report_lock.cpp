#include "report/report_lock.h"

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

constexpr auto kRetryEvery = std::chrono::milliseconds(50);

std::optional<std::chrono::milliseconds> g_wait_limit;

using Attempt = DirectoryLock::Attempt;

}  // namespace

void SetReportWaitLimit(std::optional<std::chrono::milliseconds> limit) { g_wait_limit = limit; }

ReportLock::ReportLock(std::string_view directory) : lock_(HostPath(directory)) {
  Attempt attempt = lock_.TryLock();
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
    attempt = lock_.TryLock();
    if (attempt != Attempt::Busy) {
      held_ = true;
      if (attempt == Attempt::Taken) names_.emplace(directory);
      return;
    }
    if (InterruptRequested()) return;
    if (PollKey() == kKeyEsc) {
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

}  // namespace kr
