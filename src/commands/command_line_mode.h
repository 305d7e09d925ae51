#pragma once
// Reports without menus, for scripts: kinrel --report RIN [--report RIN ...] [--rin-file FILE]
// [--output FILE] [--printer PRINTER] [--lock-wait SECONDS] [DIR].
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/output_format.h"
#include "opening/database_opening.h"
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
// The PAF database a command names in DIR, opened; nothing, after saying why on standard error,
// when there is no database to open. A GEDCOM file is the caller's to open as its tree.
std::optional<DatabaseOpening> OpenCommandDatabase(const std::string& given);

// What the reports and relations of a command read: a GEDCOM file as the tree it is, without
// a database, or a PAF database (opened by OpenCommandDatabase).
struct CommandSource {
  std::optional<GedcomTreeSource> gedcom;
  PafDatabase database;  // open when there is no GEDCOM tree
  // The database's DOS directory, or the one the GEDCOM file lies in: its reports keep their
  // work files in memory under it, and an output file is checked against it.
  std::string directory;
};
// Nothing, after saying why on standard error, when given names nothing to read.
std::optional<CommandSource> OpenCommandSource(const std::string& given);

// Runs every requested report; the exit status is non-zero when any RIN or the database failed.
int RunCommandLineReports(const CommandLineRequest& request);

}  // namespace kr
