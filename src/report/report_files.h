#pragma once
// Every file a report makes in the database directory, KR.IDX first: the end of every report,
// the start of the next (a killed run may have left them) and the exit cleanup remove them.
// Where the directory cannot be written, or the family tree has none, they are kept in memory
// instead, under the same names and with the same contents.
#include <sys/types.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos_files.h"
#include "platform/host_files.h"

namespace kr {

inline constexpr std::array<std::string_view, 9> kReportFileNames = {
    "KR.IDX",      "AUNTS.DAT",  "HALF.DAT",  "TEMP.DAT",   "CHILDREN.DAT",
    "PARENTS.DAT", "SPOUSE.DAT", "OTHER.DAT", "COUSINS.DAT"};

// While it lasts, the report files of directory are kept in memory, and none of the calls below
// touches the directory for them. The files go with it.
class ReportFilesInMemory {
 public:
  explicit ReportFilesInMemory(std::string_view directory);
  ~ReportFilesInMemory();
  ReportFilesInMemory(const ReportFilesInMemory&) = delete;
  ReportFilesInMemory& operator=(const ReportFilesInMemory&) = delete;
};

// True while the report files of directory are kept in memory.
bool ReportFilesInMemoryFor(std::string_view directory);
// A report file of directory made anew, opened for reading (null when missing), removed (false
// when nothing was) and renamed (replacing whatever had the name to), wherever it is kept.
DosFile CreateOwnFile(std::string_view directory, std::string_view name);
DosFile OpenOwnFile(std::string_view directory, std::string_view name);
bool DeleteOwnFile(std::string_view directory, std::string_view name);
bool RenameOwnFile(std::string_view directory, std::string_view from, std::string_view to);

// Deletes each of them that exists; false when one of them is still there.
bool DeleteReportFiles(std::string_view directory);

// True when name is one of them in directory (any letter case): such a report file would be
// emptied by the report's start and deleted by its end, so the report would be lost.
bool IsReportFileOf(std::string_view name, std::string_view directory);

// True when the file name lies in directory itself.
bool IsInDirectory(std::string_view name, std::string_view directory);

// The report file, emptied (replace) or to append to. In the database directory it is one of
// the program's own files there, made anew and never reached through a link or written through
// another name of it (see CreateFileInDirectory). Elsewhere a link the user made is followed,
// but one that leads nowhere is refused: no file is created at a place nobody named.
// While a StagedReportFile of the name lasts, the file opened is its new file instead.
DosFile OpenReportFile(std::string_view name, std::string_view directory, bool replace);

// The report file of name written into a new file beside it, which takes the name when the first
// report that writes it succeeds: a run whose reports fail, or are interrupted, before one has
// succeeded leaves the file as it was, and a link at the name is replaced, never written
// through. The reports after it add to the file in its place, and a later report that fails is
// taken out again, so the file holds whole reports only. keep_contents starts the new file as a
// copy of the plain file at the name, for reports that add to it. A stream (a device, a pipe,
// /dev/stdout) is written as it is, with nothing staged.
class StagedReportFile {
 public:
  StagedReportFile(std::string_view name, bool keep_contents);
  ~StagedReportFile();
  StagedReportFile(const StagedReportFile&) = delete;
  StagedReportFile& operator=(const StagedReportFile&) = delete;

  // False, with errno set, when the new file could not be made.
  bool IsOpen() const;
  bool IsStream() const { return stream_; }
  // Before each report: its lines start here.
  void StartReport();
  // Whether the report since StartReport wrote anything.
  bool ReportWrote() const;
  // The report's lines stay; the first time, the new file takes the name. Empty on success,
  // else why (the name then holds what it held).
  std::string KeepReport();
  // The report's lines are taken out again; false when they could not be.
  bool DropReport();
  // The descriptor the reports write through.
  int fd() const { return fd_; }

 private:
  off_t Size() const;

  std::string name_;
  std::unique_ptr<HostDirectory> directory_;
  std::unique_ptr<StagedFile> file_;
  int fd_ = -1;
  bool stream_ = false;
  bool in_place_ = false;
  off_t report_start_ = 0;
  // How long the file was when it was last synced: a keep that added nothing need not wait for
  // the disk again.
  off_t kept_size_ = -1;
};

// True while a StagedReportFile is open.
bool ReportFileIsStaged();

}  // namespace kr
