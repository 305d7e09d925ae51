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
    const std::string dos_name = std::string(directory) + std::string(name);
    // A name matches host files of any letter case one at a time, so KR.IDX and kr.idx copied
    // from different disks take one pass each; one left over would be appended to or read.
    while (HostIsFile(HostPath(dos_name))) {
      if (!DeleteDosFile(dos_name)) {
        all_gone = false;
        break;
      }
    }
  }
  return all_gone;
}

bool IsReportFileOf(std::string_view name, std::string_view directory) {
  namespace fs = std::filesystem;
  const fs::path host_path = HostPath(name);
  const fs::path parent = host_path.parent_path();
  std::error_code error;
  const bool in_database = fs::equivalent(parent.empty() ? fs::path(".") : parent,
                                          HostPath(directory), error);
  if (!in_database || error) return false;
  const std::string file_name = host_path.filename().string();
  return std::any_of(kReportFileNames.begin(), kReportFileNames.end(), [&](std::string_view own) {
    return std::equal(file_name.begin(), file_name.end(), own.begin(), own.end(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
  });
}

}  // namespace kr
