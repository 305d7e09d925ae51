#pragma once
// Reports without menus, for scripts: kinrel --report RIN [--report RIN ...] [--rin-file FILE]
// [--output FILE] [--printer PRINTER] [--lock-wait SECONDS] [DIR].
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/output_format.h"
#include "tree/gedcom_tree_source.h"

namespace kr {

struct CommandLineRequest {
  std::vector<std::string> reports;  // RINs or GEDCOM identifiers, as given
  std::string rin_file;  // host path as given; empty when none
  std::string output_file;  // host path as given; empty: screen lines to standard output
  bool to_printer = false;  // the report goes to the printer stream instead
  std::string directory;    // database directory as given
  // How long a report waits while another report uses the same database directory.
  int lock_wait_seconds = 60;
  // Text: the report's lines. Json, Html, Pdf: one document per report instead, to standard
  // output or the output file (a PDF laid out by the printer settings of KINREL.CFG).
  OutputFormat format = OutputFormat::Text;
};

// "kinrel: " and the message on standard error, a control byte shown as \xHH.
void Complain(const std::string& message);
// The DOS directory text of a directory as given on the command line (empty: the current one).
std::string DosDirectory(std::string directory);
// Whether directory (DosDirectory of given) holds a PAF database; says why not on standard error,
// naming the directory as given.
bool CheckDatabase(const std::string& given, const std::string& directory);

// The database directory a command names: DIR as given, or for a GEDCOM file the directory of
// the user's cache it is imported into (an import made now puts its summary on standard error).
// Nothing, after saying why, when the GEDCOM file cannot be imported.
std::optional<std::string> DatabaseOfCommand(const std::string& given);

// True when given names a GEDCOM file (FILE.ged) that exists: the reports and relations read
// it as the tree it is, without a database.
bool NamesGedcomFile(const std::string& given);
// The file read as a family tree; nothing, after saying why, when it gives none.
std::optional<GedcomTreeSource> TreeOfCommand(const std::string& path);
// The DOS directory a GEDCOM file lies in: its reports keep their work files in memory under
// it, and an output file is checked against it as against a database directory.
std::string DirectoryOfFile(const std::string& path);

// Runs every requested report; the exit status is non-zero when any RIN or the database failed.
int RunCommandLineReports(const CommandLineRequest& request);

}  // namespace kr
