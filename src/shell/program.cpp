#include "shell/program.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "gedcom/gedcom_file_name.h"
#include "paf/paf_database.h"
#include "platform/dos_files.h"
#include "platform/printer_stream.h"
#include "platform/program_exit.h"
#include "support/dos_services.h"
#include "commands/command_line_mode.h"
#include "commands/export_command.h"
#include "commands/import_command.h"
#include "menus/main_flow.h"
#include "shell/program_version.h"
#include "commands/relation_command.h"
#include "formats/output_format.h"
#include "formats/print_queue.h"

namespace kr {

namespace {

// What a command takes, shown under a message that says what is missing.
constexpr std::string_view kRelationUsage = "kinrel --relation A B [--format FORMAT] [DIR]";
constexpr std::string_view kExportUsage = "kinrel --export FILE.ged [DIR]";
constexpr std::string_view kUsage =
    "kinrel [OPTIONS] [DIR]; kinrel --help lists the options";

// The status of bad options, whatever the parser numbers its errors: scripts tell them by 2.
int Refuse(std::string_view message, std::string_view usage = kUsage) {
  std::fprintf(stderr, "kinrel: %.*s\nUsage: %.*s\n", static_cast<int>(message.size()),
               message.data(), static_cast<int>(usage.size()), usage.data());
  return 2;
}

// A value that names an existing directory or GEDCOM file where a person or a file to write
// was expected, with no database after it, while the current directory (the database without
// one) holds none: the user left out the value before it, and the parser took the database
// for it.
bool LooksLikeTheDatabase(const std::string& value, bool gedcom_too) {
  const bool database_here =
      FileExists(".\\" + std::string(FileNameOf(DatabaseFile::Names))) != 0;
  const bool gedcom = gedcom_too && IsGedcomFileName(value) && HostIsFile(value);
  return !database_here && (HostIsDirectory(value) || gedcom);
}

}  // namespace

int RunProgram(int argc, char** argv) {
  InstallOutOfMemoryEnd();
  CLI::App app{"kinrel - relatives report for a PAF 2.1 database"};
  app.set_version_flag("--version", ProgramVersion());
  CommandLineRequest request;
  std::string printer;
  CLI::Option* report =
      app.add_option("--report", request.reports,
                     "RIN of a starting individual, or the identifier a GEDCOM file gave the "
                     "person (I0044 or @I0044@); may be given several times")
          ->expected(1)
          ->allow_extra_args(false)
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  std::string export_file;
  CLI::Option* export_option =
      app.add_option("--export", export_file, "write the database as a GEDCOM 5.5.1 file (UTF-8)");
  std::vector<std::string> relation;
  CLI::Option* relation_option =
      app.add_option("--relation", relation,
                     "how the second person is related to the first: two RINs or identifiers "
                     "from a GEDCOM file")
          ->expected(2)
          ->allow_extra_args(false);
  // Empty: as the name of the report file says (*.html, *.pdf), else text.
  std::string format_name;
  CLI::Option* format =
      app.add_option("--format", format_name,
                     "text (the default), json for --report and --relation, html for --report "
                     "(a page to share) and --relation (the answer and its picture), pdf for "
                     "--report (the printout on pages), dot or svg (a Graphviz picture) for "
                     "--relation; a report file named *.html or *.pdf is made in that form")
          ->check(CLI::IsMember({"text", "json", "dot", "svg", "html", "pdf"}));
  CLI::Option* rin_file =
      app.add_option("--rin-file", request.rin_file, "text file of RINs, one report per RIN");
  CLI::Option* output =
      app.add_option("--output", request.output_file, "report file to create or replace");
  CLI::Option* printer_option =
      app.add_option("--printer", printer, "printer stream: a path (appended) or |command");
  app.add_option("--lock-wait", request.lock_wait_seconds,
                 "seconds a report waits while another report uses the same database (default "
                 "60)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // The parser's own range check would print the largest double in full.
            const bool whole = !text.empty() && text.size() <= 9 &&
                               text.find_first_not_of("0123456789") == std::string::npos;
            return whole ? std::string() : "give a whole number of seconds, 0 or more";
          },
          "SECONDS"));
  std::vector<std::string> drives;
  app.add_option("--drive", drives,
                 "mount a directory as a DOS drive letter, e.g. --drive D=/mnt/paf; C: is the "
                 "root; may be given several times")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  std::string gedcom_file;
  bool force = false;
  CLI::Option* import =
      app.add_option("--import", gedcom_file,
                     "GEDCOM file to import: DIR becomes a PAF database of its people and "
                     "families");
  CLI::Option* force_option =
      app.add_flag("--force", force, "with --import: replace the database DIR holds already");
  CLI::Option* directory = app.add_option(
      "DIR", request.directory, "database directory holding INDIV2.DAT, MARR2.DAT and NAME2.DAT");
  // The commands that run alone, and the report options none of them takes.
  output->excludes(printer_option);
  for (CLI::Option* command : {import, export_option, relation_option}) {
    for (CLI::Option* other : {report, rin_file, output, printer_option}) command->excludes(other);
  }
  import->excludes(export_option)->excludes(relation_option)->excludes(format)->needs(directory);
  export_option->excludes(relation_option)->excludes(format);
  force_option->needs(import);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version);
  } catch (const CLI::ParseError& error) {
    return Refuse(error.what());
  }
  if (request.directory.empty() && relation.size() == 2 &&
      LooksLikeTheDatabase(relation[1], true)) {
    return Refuse("--relation takes two people and then the database; \"" + relation[1] +
                      "\" is the database, so the second person is missing",
                  kRelationUsage);
  }
  if (request.directory.empty() && !export_file.empty() &&
      LooksLikeTheDatabase(export_file, false)) {
    return Refuse("--export takes the GEDCOM file to write and then the database; \"" +
                      export_file + "\" is a directory, so the file is missing",
                  kExportUsage);
  }
  if (!gedcom_file.empty()) return RunImportCommand(gedcom_file, request.directory, force);
  for (const std::string& drive : drives) {
    const bool letter = drive.size() > 2 && std::isalpha(static_cast<unsigned char>(drive[0])) &&
                        drive[1] == '=';
    if (!letter || !HostIsDirectory(drive.substr(2))) {
      return Refuse("--drive " + drive + ": give a letter, \"=\" and an existing directory");
    }
    MountDrive(drive[0], drive.substr(2));
  }
  // Without a printer named, reports are printed through the system's print queue as PDF.
  if (printer.empty() && PrintQueueAvailable()) {
    UsePrintQueue([](std::string_view stream) { return QueuePrinterStream(stream).problem; });
  } else {
    SetPrinterName(printer);
  }
  request.to_printer = !printer.empty();
  request.format = format_name.empty()
                       ? OutputFormatOfFileName(request.output_file).value_or(OutputFormat::Text)
                       : ParseOutputFormat(format_name).value_or(OutputFormat::Text);
  const bool picture =
      request.format == OutputFormat::Dot || request.format == OutputFormat::Svg;
  if (relation.empty() && picture) return Refuse("--format dot and svg draw a --relation");
  if (!relation.empty() && request.format == OutputFormat::Pdf) {
    return Refuse("--format pdf is for the reports of --report");
  }
  if (request.format != OutputFormat::Text && request.to_printer) {
    return Refuse("--format " + format_name +
                  " goes to standard output or --output, not to a printer");
  }
  // A page or a PDF is one document: a second one appended to it would not be read.
  const bool whole_document =
      request.format == OutputFormat::Html || request.format == OutputFormat::Pdf;
  if (whole_document && (request.reports.size() > 1 || !request.rin_file.empty())) {
    return Refuse("an HTML or PDF report holds one starting individual; give one --report");
  }
  if (!export_file.empty()) return RunExportCommand(export_file, request.directory);
  if (!relation.empty()) {
    RelationRequest relation_request;
    relation_request.a = relation[0];
    relation_request.b = relation[1];
    relation_request.directory = request.directory;
    relation_request.lock_wait_seconds = request.lock_wait_seconds;
    relation_request.format = request.format;
    return RunRelationCommand(relation_request);
  }
  if (!request.reports.empty() || !request.rin_file.empty()) return RunCommandLineReports(request);
  // The menus ask where a report goes; an option they would pass over is refused instead.
  if (!request.output_file.empty() || !format_name.empty()) {
    return Refuse("--output and --format are for the reports of --report or --rin-file; the "
                  "menus ask where a report goes");
  }
  return RunInteractive(request.directory);
}

}  // namespace kr
