#include "menus/output_file_choice.h"

#include <string>

#include "platform/dos_files.h"
#include "platform/input.h"
#include "platform/pc_text.h"
#include "platform/text_screen.h"
#include "report/report_files.h"
#include "support/dos_services.h"
#include "ui/message_line.h"
#include "ui/screen_colours.h"

namespace kr {
namespace {

void SayRefused(std::string_view message) {
  SayAndWait(kPromptRow, kPromptColumn, std::string(message) + "  Hit any key", kScreenColumns);
}

// Why the name cannot be the report file, or empty when it can. A wildcard would let the
// existence test and the deletion reach files the user never named.
std::string_view ProblemWithName(const std::string& name, std::string_view directory) {
  if (name.find_first_of("?*") != std::string::npos) {
    return "A report file name may not hold ? or *.";
  }
  if (IsDatabaseFileOf(name, directory)) return "The PAF database files are never written.";
  if (DirExists(name)) return "That name is a directory.";
  if (IsReportFileOf(name, directory)) return "The report uses that file for its own work.";
  // The report would be created wherever the link points. In the database directory the link
  // is a name like any other there: asked about and removed.
  if (!IsInDirectory(name, directory) && HostIsDanglingLink(HostPath(name))) {
    return "That name is a link to nothing.";
  }
  return {};
}

}  // namespace

void ChooseOutputFile(RunSettings& settings, std::string_view directory) {
  settings.Destination = kToReportFile;
  for (;;) {
    LocateCursor(kPromptRow, kPromptColumn);
    SetColours(kNormalFg, kNormalBg);
    const std::string answer = ReadLine("Location and name of file: ");
    ClearPromptRow();
    const std::string name = answer.empty() ? std::string(directory) + "PRINT.DAT" : answer;
    if (std::string_view problem = ProblemWithName(name, directory); !problem.empty()) {
      SayRefused(problem);
      continue;
    }
    if (FileExists(name) || HostIsDanglingLink(HostPath(name))) {
      PrintAt(kPromptRow, kPromptColumn, name + " already exists.  Overwrite it? (Y/N) ");
      const bool overwrite = WaitForYes();
      ClearPromptRow();
      if (!overwrite) {
        // Without any report file the report would have nowhere to go.
        if (settings.OutputFile.empty()) continue;
        return;
      }
      if (!DeleteDosFile(name)) {
        SayRefused("The old file could not be deleted.");
        continue;
      }
    }
    settings.OutputFile = ToCapitals(name);
    return;
  }
}

}  // namespace kr
