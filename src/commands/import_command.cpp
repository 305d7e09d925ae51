#include "commands/import_command.h"

#include <cstdio>
#include <string>

#include "gedcom/import_directory.h"
#include "platform/program_exit.h"
#include "commands/command_line_mode.h"

namespace kr {

int RunImportCommand(const std::string& gedcom_path, const std::string& directory, bool force) {
  InstallInterruptHandlers();
  // Said at once: a wait for a long report (one whose printer stalls) is then no silent hang.
  const DirectoryImport outcome = ImportGedcomIntoDirectory(gedcom_path, directory, force, [&] {
    Complain((directory.empty() ? std::string(".") : directory) +
             ": a report is using the database; the import waits for it to end");
  });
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
