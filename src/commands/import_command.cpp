#include "commands/import_command.h"

#include <cstdio>

#include "gedcom/import_directory.h"
#include "platform/program_exit.h"
#include "commands/command_line_mode.h"

namespace kr {

int RunImportCommand(const std::string& gedcom_path, const std::string& directory, bool force) {
  InstallInterruptHandlers();
  const DirectoryImport outcome = ImportGedcomIntoDirectory(gedcom_path, directory, force);
  switch (outcome.result) {
    case DirectoryImport::Result::Imported:
      std::fputs(outcome.summary.c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case DirectoryImport::Result::Refused:
      Complain(outcome.message + "; nothing written");
      return 2;
    case DirectoryImport::Result::Failed:
      Complain(outcome.message);
      return 1;
    case DirectoryImport::Result::Interrupted:
      break;
  }
  return InterruptExitStatus();
}

}  // namespace kr
