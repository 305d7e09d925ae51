#include "commands/export_command.h"

#include <fmt/core.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "commands/command_line_mode.h"
#include "gedcom/gedcom_export.h"
#include "platform/dos_files.h"
#include "platform/host_files.h"
#include "platform/program_exit.h"
#include "tree/open_tree.h"
#include "tree/tree_export.h"

namespace kr {
namespace {

// The summary must not land in the GEDCOM text when that goes to standard output.
bool IsStandardOutput(const std::string& path) {
  struct stat named {};
  struct stat standard_output {};
  return stat(path.c_str(), &named) == 0 && fstat(STDOUT_FILENO, &standard_output) == 0 &&
         named.st_dev == standard_output.st_dev && named.st_ino == standard_output.st_ino;
}

bool IsSameFile(const std::string& first, const std::string& second) {
  struct stat one {};
  struct stat other {};
  return stat(first.c_str(), &one) == 0 && stat(second.c_str(), &other) == 0 &&
         one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The text goes to the file, or into the stream the name stands for: 0, else the exit status.
int WriteExport(const std::string& gedcom_path, const std::string& text, bool stream) {
  const std::string problem =
      stream ? WriteIntoStream(gedcom_path, text) : ReplaceHostFile(gedcom_path, text);
  if (InterruptRequested()) return InterruptExitStatus();
  if (!problem.empty()) {
    Complain(fmt::format("{}: cannot write the GEDCOM file: {}", gedcom_path, problem));
    return 2;
  }
  return 0;
}

// A GEDCOM file is written from its tree as read, with everything the tree holds; it never
// goes through a PAF database, which would cut its texts and lose its families.
int ExportTree(const std::string& gedcom_path, const std::string& source) {
  // What the tree does not hold (the header, notes, sources) would be lost with the file.
  if (IsSameFile(gedcom_path, source)) {
    Complain(fmt::format("{}: the GEDCOM file read is not written over", gedcom_path));
    return 2;
  }
  if (IsPafDatabaseFile(gedcom_path)) {
    Complain(fmt::format("{}: a file of a PAF database is never written", gedcom_path));
    return 2;
  }
  OpenedTree opened = OpenGedcomTree(source);
  if (!opened.tree) {
    Complain(fmt::format("{}: {}", source, opened.problem));
    return 2;
  }
  const TreeExport gedcom = ExportGedcomTree(*opened.tree);
  opened.tree.reset();
  const bool stream = NamesAStream(gedcom_path);
  if (const int status = WriteExport(gedcom_path, gedcom.text, stream)) return status;
  std::fprintf(stream && IsStandardOutput(gedcom_path) ? stderr : stdout,
               "%s: %d individuals, %d families\n", gedcom_path.c_str(), gedcom.individuals,
               gedcom.families);
  return 0;
}

}  // namespace

int RunExportCommand(const std::string& gedcom_path, const std::string& directory) {
  // A signal or the file size limit ends the export as it ends a report: the new file is
  // removed and the status says why.
  InstallInterruptHandlers();
  // A GEDCOM file is written from the family as the file holds it.
  if (const std::optional<std::string> file = GedcomFileNamed(directory)) {
    return ExportTree(gedcom_path, *file);
  }
  const std::optional<DatabaseOpening> opened = OpenCommandDatabase(directory);
  if (!opened) return 2;
  // A rename over a database file would put the GEDCOM text where the readers look for records.
  if (IsPafDatabaseFile(gedcom_path)) {
    Complain(fmt::format("{}: a file of a PAF database is never written", gedcom_path));
    return 2;
  }
  const GedcomExport gedcom = ExportGedcom(opened->database);
  if (InterruptRequested()) return InterruptExitStatus();
  const bool stream = NamesAStream(gedcom_path);
  if (const int status = WriteExport(gedcom_path, gedcom.text, stream)) return status;
  for (const std::string& what : gedcom.left_out) Complain(what);
  std::string summary = fmt::format("{}: {} individuals, {} families", gedcom_path,
                                    gedcom.individuals, gedcom.families);
  if (gedcom.deleted_records > 0) {
    summary += fmt::format("; {} deleted record{} left out", gedcom.deleted_records,
                           gedcom.deleted_records == 1 ? "" : "s");
  }
  if (!gedcom.left_out.empty()) {
    summary += fmt::format("; {} case{} not written as the database holds {} (listed on "
                           "standard error)",
                           gedcom.left_out.size(), gedcom.left_out.size() == 1 ? "" : "s",
                           gedcom.left_out.size() == 1 ? "it" : "them");
  }
  std::fprintf(stream && IsStandardOutput(gedcom_path) ? stderr : stdout, "%s\n",
               summary.c_str());
  return gedcom.left_out.empty() ? 0 : 1;
}

}  // namespace kr
