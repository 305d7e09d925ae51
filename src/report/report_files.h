#pragma once
// Every file a report makes in the database directory, KR.IDX first: the end of every report,
// the start of the next (a killed run may have left them) and the exit cleanup remove them.
// Where the directory cannot be written, or the family tree has none, they are kept in memory
// instead, under the same names and with the same contents.
#include <array>
#include <string_view>

#include "platform/dos_files.h"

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
DosFile OpenReportFile(std::string_view name, std::string_view directory, bool replace);

}  // namespace kr
