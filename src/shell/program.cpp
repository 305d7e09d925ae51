#include "shell/program.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/printer_stream.h"
#include "platform/program_exit.h"
#include "commands/command_line_mode.h"
#include "commands/export_command.h"
#include "commands/import_command.h"
#include "menus/main_flow.h"
#include "shell/program_version.h"
#include "commands/relation_command.h"
#include "formats/output_format.h"
#include "formats/print_queue.h"

namespace kr {

int RunProgram(int argc, char** argv) {
  InstallOutOfMemoryEnd();
  CLI::App app{"kinrel - relatives report for a PAF 2.1 database"};
  app.set_version_flag("--version", ProgramVersion());
  CommandLineRequest request;
  std::string printer;
  app.add_option("--report", request.reports,
                 "RIN of a starting individual, or the identifier a GEDCOM file gave the person "
                 "(I0044 or @I0044@); may be given several times")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  std::string export_file;
  app.add_option("--export", export_file, "write the database as a GEDCOM 5.5.1 file (UTF-8)");
  std::vector<std::string> relation;
  app.add_option("--relation", relation,
                 "how the second person is related to the first: two RINs or identifiers from a "
                 "GEDCOM file")
      ->expected(2)
      ->allow_extra_args(false);
  // Empty: as the name of the report file says (*.html, *.pdf), else text.
  std::string format_name;
  app.add_option("--format", format_name,
                 "text (the default), json for --report and --relation, html for --report (a "
                 "page to share) and --relation (the answer and its picture), pdf for --report "
                 "(the printout on pages), dot or svg (a Graphviz picture) for --relation; a "
                 "report file named *.html or *.pdf is made in that form")
      ->check(CLI::IsMember({"text", "json", "dot", "svg", "html", "pdf"}));
  app.add_option("--rin-file", request.rin_file, "text file of RINs, one report per RIN");
  app.add_option("--output", request.output_file, "report file to create or replace");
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
  app.add_option("--import", gedcom_file,
                 "GEDCOM file to import: DIR becomes a PAF database of its people and families");
  app.add_flag("--force", force, "with --import: replace the database DIR holds already");
  app.add_option("DIR", request.directory,
                 "database directory holding INDIV2.DAT, MARR2.DAT and NAME2.DAT");
  // Scripts tell bad options by status 2, whatever number the parser gives its error.
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : 2;
  }
  if (!gedcom_file.empty() || force) {
    const bool alone = request.reports.empty() && request.rin_file.empty() &&
                       request.output_file.empty() && printer.empty() && export_file.empty() &&
                       relation.empty() && (format_name.empty() || format_name == "text");
    if (gedcom_file.empty() || request.directory.empty() || !alone) {
      std::fputs("kinrel: give --import FILE.ged [--force] DIR, without report options\n", stderr);
      return 2;
    }
    return RunImportCommand(gedcom_file, request.directory, force);
  }
  for (const std::string& drive : drives) {
    const bool letter = drive.size() > 2 && std::isalpha(static_cast<unsigned char>(drive[0])) &&
                        drive[1] == '=';
    if (!letter || !HostIsDirectory(drive.substr(2))) {
      std::fprintf(stderr, "kinrel: --drive %s: give a letter, \"=\" and an existing directory\n",
                   drive.c_str());
      return 2;
    }
    MountDrive(drive[0], drive.substr(2));
  }
  // Without a printer named, reports are printed through the system's print queue as PDF.
  if (printer.empty() && PrintQueueAvailable()) {
    UsePrintQueue(QueuePrinterStream);
  } else {
    SetPrinterName(printer);
  }
  request.to_printer = !printer.empty();
  if (request.to_printer && !request.output_file.empty()) {
    std::fputs("kinrel: give either --output or --printer, not both\n", stderr);
    return 2;
  }
  request.format = format_name.empty()
                       ? OutputFormatOfFileName(request.output_file).value_or(OutputFormat::Text)
                       : ParseOutputFormat(format_name).value_or(OutputFormat::Text);
  const bool picture =
      request.format == OutputFormat::Dot || request.format == OutputFormat::Svg;
  if (relation.empty() && picture) {
    std::fputs("kinrel: --format dot and svg draw a --relation\n", stderr);
    return 2;
  }
  if (!relation.empty() && request.format == OutputFormat::Pdf) {
    std::fputs("kinrel: --format pdf is for the reports of --report\n", stderr);
    return 2;
  }
  if (request.format != OutputFormat::Text && request.to_printer) {
    std::fprintf(stderr, "kinrel: --format %s goes to standard output or --output, not to a "
                 "printer\n", format_name.c_str());
    return 2;
  }
  // A page or a PDF is one document: a second one appended to it would not be read.
  const bool whole_document =
      request.format == OutputFormat::Html || request.format == OutputFormat::Pdf;
  if (whole_document && (request.reports.size() > 1 || !request.rin_file.empty())) {
    std::fputs("kinrel: an HTML or PDF report holds one starting individual; give one --report\n",
               stderr);
    return 2;
  }
  if (!export_file.empty()) {
    if (!request.reports.empty() || !request.rin_file.empty() || !request.output_file.empty() ||
        request.to_printer) {
      std::fputs("kinrel: --export runs alone, without reports\n", stderr);
      return 2;
    }
    return RunExportCommand(export_file, request.directory);
  }
  if (!relation.empty()) {
    if (!request.reports.empty() || !request.rin_file.empty() || request.to_printer ||
        !request.output_file.empty() || !export_file.empty()) {
      std::fputs("kinrel: --relation takes no --report, --rin-file, --output, --printer or "
                 "--export\n",
                 stderr);
      return 2;
    }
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
    std::fputs("kinrel: --output and --format are for the reports of --report or --rin-file; "
               "the menus ask where a report goes\n",
               stderr);
    return 2;
  }
  return RunInteractive(request.directory);
}

}  // namespace kr
