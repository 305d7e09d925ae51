#pragma once
// One report at a time per database directory, between processes: the work files have fixed
// names there, so a second report would read and delete the first one's, and an import that
// replaces the database files waits for the report to end (see DirectoryLock).
#include <chrono>
#include <optional>
#include <string_view>

#include "platform/directory_lock.h"
#include "platform/dos_files.h"

namespace kr {

// How long a report waits for another one to end before it gives up; none: until Esc.
void SetReportWaitLimit(std::optional<std::chrono::milliseconds> limit);

class ReportLock {
 public:
  // Takes the lock, waiting while another report holds it with "Another report is using this
  // database; waiting..." on the bottom row. The wait ends on the lock, on Esc, on Ctrl-C or
  // SIGTERM, or at the wait limit; Esc and the limit leave the lock not held, with the report
  // noted as not made.
  // A directory that cannot be locked at all (a file system without locks) is used unlocked.
  explicit ReportLock(std::string_view directory);
  ReportLock(const ReportLock&) = delete;
  ReportLock& operator=(const ReportLock&) = delete;

  bool Held() const { return held_; }

 private:
  DirectoryLock lock_;
  bool held_ = false;
  // With the lock taken no other report changes the directory, so its names are held.
  std::optional<DirectoryNamesHeld> names_;
};

}  // namespace kr
