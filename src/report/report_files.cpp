#include "report/report_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "platform/dos_files.h"

namespace kr {

bool DeleteReportFiles(std::string_view directory) {
  bool all_gone = true;
  for (std::string_view name : kReportFileNames) {
    // A name matches host files of any letter case one at a time, so KR.IDX and kr.idx copied
    // from different disks take one pass each; one left over would be appended to or read. A
    // link goes too, whether or not it leads anywhere.
    while (DeleteFileInDirectory(directory, name)) {
    }
    const std::string host_path = HostPath(std::string(directory) + std::string(name));
    if (HostIsFile(host_path) || HostIsDanglingLink(host_path)) all_gone = false;
  }
  return all_gone;
}

bool IsInDirectory(std::string_view name, std::string_view directory) {
  namespace fs = std::filesystem;
  const fs::path parent = fs::path(HostPath(name)).parent_path();
  std::error_code error;
  return fs::equivalent(parent.empty() ? fs::path(".") : parent, HostPath(directory), error) &&
         !error;
}

DosFile OpenReportFile(std::string_view name, std::string_view directory, bool replace) {
  if (IsInDirectory(name, directory)) {
    const std::string file_name = std::filesystem::path(HostPath(name)).filename().string();
    return replace ? CreateFileInDirectory(directory, file_name)
                   : AppendFileInDirectory(directory, file_name);
  }
  return OpenDosFile(name, replace ? FileOp::Create : FileOp::Append);
}

bool IsReportFileOf(std::string_view name, std::string_view directory) {
  if (!IsInDirectory(name, directory)) return false;
  const std::string file_name = std::filesystem::path(HostPath(name)).filename().string();
  return std::any_of(kReportFileNames.begin(), kReportFileNames.end(), [&](std::string_view own) {
    return std::equal(file_name.begin(), file_name.end(), own.begin(), own.end(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
  });
}

}  // namespace kr
