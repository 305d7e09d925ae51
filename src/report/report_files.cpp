#include "report/report_files.h"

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

}  // namespace kr
