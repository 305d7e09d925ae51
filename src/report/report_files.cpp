#include "report/report_files.h"

#include <string>

#include "platform/dos_files.h"

namespace kr {

bool DeleteReportFiles(std::string_view directory) {
  bool all_gone = true;
  for (std::string_view name : kReportFileNames) {
    const std::string dos_name = std::string(directory) + std::string(name);
    if (HostIsFile(HostPath(dos_name)) && !DeleteDosFile(dos_name)) all_gone = false;
  }
  return all_gone;
}

}  // namespace kr
