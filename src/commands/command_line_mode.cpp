#include "commands/command_line_mode.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "commands/command_tree.h"
#include "commands/outcome_words.h"
#include "opening/database_opening.h"
#include "platform/dos_files.h"
#include "platform/presenter.h"
#include "platform/printer_stream.h"
#include "platform/program_exit.h"
#include "platform/text_screen.h"
#include "platform/visible_text.h"
#include "relations/report_driver.h"
#include "report/report_files.h"
#include "report/report_lock.h"
#include "report/report_output.h"
#include "settings/configuration_file.h"
#include "relations/report_identifier.h"
#include "formats/report_html.h"
#include "formats/report_json.h"
#include "formats/report_pdf.h"
#include "relations/rin_entries.h"
#include "formats/standard_output_lines.h"
#include "support/dos_services.h"
#include "tree/open_tree.h"

namespace kr {

namespace {

// Messages quote what the RIN file and the command line hold; a control byte among them is shown
// as \xHH, so that a damaged or hostile file cannot send escape sequences to the terminal.
void Say(const std::string& message, bool bytes_of_a_file) {
  std::fprintf(stderr, "kinrel: %s\n", WithVisibleControls(message, false, bytes_of_a_file).c_str());
}

// A message quoting an entry of the RIN file, whose bytes may be anything: those of 0x80 and up
// are shown as \xHH as well, so that no partial character or terminal code reaches the screen.
// Paths and names typed on the command line keep their characters.
void ComplainAboutEntry(const std::string& message) { Say(message, true); }

// A name that opens with the letter of a mounted drive ("D:\\FAMILY" with --drive D=...)
// reaches that drive, as --drive promises.
void TakeAsHostPathUnlessOnADrive(const std::string& path) {
  const bool on_a_drive = path.size() >= 2 && path[1] == ':' &&
                          std::isalpha(static_cast<unsigned char>(path[0])) &&
                          DriveExists(path[0]);
  if (!on_a_drive) TakeAsHostPath(path);
}

}  // namespace

void Complain(const std::string& message) { Say(message, false); }

std::optional<DatabaseOpening> OpenCommandDatabase(const std::string& given) {
  DatabaseOpening opening = OpenGivenDatabase(given);
  if (opening.problem != OpeningProblem::None) {
    Complain(OpeningProblemText(opening, given.empty() ? "." : given));
    return std::nullopt;
  }
  return opening;
}

std::optional<CommandSource> OpenCommandSource(const std::string& given) {
  CommandSource source;
  if (const std::optional<std::string> file = GedcomFileNamed(given)) {
    OpenedTree opened = OpenGedcomTree(*file);
    if (!opened.tree) {
      Complain(fmt::format("{}: {}", given, opened.problem));
      return std::nullopt;
    }
    source.gedcom.emplace(std::move(*opened.tree));
    std::string directory = std::filesystem::path(*file).parent_path().string();
    if (directory.empty()) directory = ".";
    source.directory = ReachableName(directory, false) + "\\";
    return source;
  }
  std::optional<DatabaseOpening> opened = OpenCommandDatabase(given);
  if (!opened) return std::nullopt;
  source.database = std::move(opened->database);
  source.directory = std::move(opened->directory);
  return source;
}

namespace {

// The RIN file is named as the host names it, not below the database directory. Opened before
// the report file is created, so that one that cannot be read leaves an earlier report file as
// it was; read as the reports run.
DosFile OpenRinFile(const std::string& name) {
  // As other programs take it: "-" is standard input (a file of that name is "./-").
  if (name == "-") {
    const int fd = ::dup(STDIN_FILENO);
    DosFile input(fd >= 0 ? ::fdopen(fd, "rb") : nullptr);
    if (!input) Complain(fmt::format("-: cannot read the RIN file ({})", std::strerror(errno)));
    return input;
  }
  if (HostIsDirectory(name)) {
    Complain(fmt::format("{}: the RIN file is a directory", name));
    return nullptr;
  }
  DosFile file(std::fopen(name.c_str(), "rb"));
  if (!file) {
    Complain(fmt::format("{}: cannot read the RIN file ({})", name, std::strerror(errno)));
  }
  return file;
}

// Why the report file cannot be the one named, or empty when it can. A name that the reports
// themselves create and delete in the database directory would be emptied by the first report and
// removed by the last, and the run would end as if all had gone well.
std::string ReportFileProblem(const std::string& name, const std::string& directory) {
  namespace fs = std::filesystem;
  const std::string host_path = HostPath(name);
  if (host_path.empty()) return "the drive is not mounted";
  if (HostIsDirectory(host_path)) return "a directory, not a file";
  if (IsDatabaseFileOf(name, directory)) return "a file of the database, which is never written";
  const fs::path parent = fs::path(host_path).parent_path();
  if (!parent.empty() && !HostIsDirectory(parent.string())) return "no such directory";
  if (IsReportFileOf(name, directory)) return "a work file of the report in the database directory";
  if (!IsInDirectory(name, directory) && HostIsDanglingLink(host_path)) {
    return "a symbolic link to a file that does not exist";
  }
  return {};
}

// The document of one report in the form asked for (JSON, HTML or PDF), of the GEDCOM tree
// when there is one, else of the database.
ReportOutcome MakeDocument(int32_t rin, const CommandLineRequest& request, PafDatabase& database,
                           const FamilyTree* tree, RunSettings& settings, ElementBuffer& element,
                           SupportBlock& block, std::string& text) {
  switch (request.format) {
    case OutputFormat::Html:
      return tree ? ReportHtml(rin, *tree, settings, text)
                  : ReportHtml(rin, PafTreeOf(database, settings), settings, text);
    case OutputFormat::Pdf: {
      TypesetReport typeset;
      const ReportOutcome outcome =
          tree ? ReportPdf(rin, *tree, settings, element, block, typeset)
               : ReportPdf(rin, database, settings, element, block, typeset);
      if (!Ran(outcome)) return outcome;
      if (const std::string note = MissingGlyphsNote(typeset.missing_glyphs); !note.empty()) {
        Complain(note);
      }
      text = std::move(typeset.pdf);
      return outcome;
    }
    default:
      return tree ? ReportJson(rin, *tree, settings, text)
                  : ReportJson(rin, database, settings, text);
  }
}

// Text as JSON, to standard output or appended to the report file; false, after saying why,
// when it could not be written.
bool WriteJsonText(std::string_view text, std::string_view what, const CommandLineRequest& request,
                   const RunSettings& settings, bool& output_gone, bool& output_lost) {
  if (request.output_file.empty()) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
      output_lost = errno != EPIPE;
      output_gone = true;
    }
    return true;
  }
  const DosFile file = OpenReportFile(settings.OutputFile, settings.DatabaseDirectory, false);
  if (!file || std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() ||
      std::fflush(file.get()) != 0) {
    Complain(fmt::format("{}: {} cannot be written: {}", request.output_file, what,
                         std::strerror(errno)));
    return false;
  }
  return true;
}

// Several reports make one JSON array, so that a reader takes the run's output as one document;
// a single --report stays the document it always was, and so does the one report of an HTML page
// or a PDF.
class DocumentReports {
 public:
  DocumentReports(const CommandLineRequest& request, const RunSettings& settings, bool& output_gone,
              bool& output_lost)
      : request_(request),
        settings_(settings),
        output_gone_(output_gone),
        output_lost_(output_lost),
        as_array_(request.reports.size() > 1 || !request.rin_file.empty()) {}

  // One report's document; false, after saying why, when it could not be made or written.
  bool Write(int32_t rin, const std::string& given, PafDatabase& database, const FamilyTree* tree,
             RunSettings& settings, ElementBuffer& index_element, SupportBlock& block) {
    std::string text;
    if (const ReportOutcome outcome =
            MakeDocument(rin, request_, database, tree, settings, index_element, block, text);
        !Ran(outcome)) {
      Complain(CommandLineWords("the report of RIN " + given, outcome));
      return false;
    }
    const std::string what = "the report of RIN " + given;
    if (!as_array_) return Put(text, what);
    // The document indented as an element of the array; no JSON text holds a line end of its own
    // inside a string, so every line end is one of the layout.
    std::string element = reports_written_ == 0 ? "[\n" : ",\n";
    for (size_t at = 0; at < text.size();) {
      const size_t end = std::min(text.find('\n', at), text.size());
      if (end > at) element += "  " + text.substr(at, end - at);
      at = end + 1;
      if (at < text.size()) element += '\n';
    }
    ++reports_written_;
    return Put(element, what);
  }

  // The array's end, also after reports that failed or were skipped; false when it could not be
  // written.
  bool Finish() {
    if (!as_array_ || output_gone_) return true;
    return Put(reports_written_ == 0 ? "[]\n" : "\n]\n", "the end of the reports");
  }

 private:
  bool Put(std::string_view text, std::string_view what) {
    return WriteJsonText(text, what, request_, settings_, output_gone_, output_lost_);
  }

  const CommandLineRequest& request_;
  const RunSettings& settings_;
  bool& output_gone_;
  bool& output_lost_;
  const bool as_array_;
  size_t reports_written_ = 0;
};

}  // namespace

int RunCommandLineReports(const CommandLineRequest& request) {
  // Nobody is at the keyboard. Once standard output is gone (the reader of a pipe has left), the
  // reports stop at their next stop test, so that they still remove their work files.
  bool output_gone = false;
  const std::unique_ptr<Presenter> presenter =
      StartPresenter(PresenterKind::Unattended, [&output_gone] { return output_gone; });
  const PresenterScope presenter_installed(*presenter);
  InstallInterruptHandlers();
  // A reader of standard output that leaves early shows as a failed write, not as a signal that
  // would end the program with the report's work files still in the database directory.
  std::signal(SIGPIPE, SIG_IGN);
  SetReportWaitLimit(std::chrono::seconds(request.lock_wait_seconds));

  // The report file is named as the host names it: the DOS rules of letter case and "\\" are
  // for names typed in the menus and kept in the database.
  TakeAsHostPathUnlessOnADrive(request.output_file);
  std::optional<CommandSource> source = OpenCommandSource(request.directory);
  if (!source) return 2;
  const std::optional<GedcomTreeSource>& gedcom = source->gedcom;
  const std::string directory = source->directory;
  // A printout to a work file would be emptied by the next report and deleted by its end.
  if (request.to_printer && !PrinterName().starts_with('|') &&
      (IsDatabaseFileOf(PrinterName(), directory) || IsReportFileOf(PrinterName(), directory))) {
    Complain(fmt::format("{}: cannot print to it: {}", PrinterName(),
                         IsDatabaseFileOf(PrinterName(), directory)
                             ? "a file of the database, which is never written"
                             : "a work file of the report in the database directory"));
    return 2;
  }

  RunSettings settings;
  settings.DatabaseDirectory = directory;
  CommandTree walked(*source, settings);
  const FamilyTree& tree = walked.Tree();
  PafDatabase& database = walked.Database();

  std::vector<RinEntry> entries;
  for (const std::string& given : request.reports) entries.push_back(ReportEntryOf(given, tree));
  DosFile rin_file;
  if (!request.rin_file.empty()) {
    rin_file = OpenRinFile(request.rin_file);
    if (!rin_file) return 2;
  }
  settings.Destination = kToScreen;
  // The printer settings kept with the database apply to a printed report here too.
  if (!gedcom && !ReadDatabaseConfiguration(settings, directory)) {
    Complain(fmt::format("{}: KINREL.CFG is not a plain file; the printer settings are not read "
                         "from it", request.directory.empty() ? "." : request.directory));
  }
  bool output_lost = false;
  // Every report of the run is added to a new file, which replaces the earlier one only once all
  // of them have succeeded; a stream is written as it is.
  std::optional<StagedReportFile> staged;
  if (!request.output_file.empty()) {
    std::string problem = ReportFileProblem(request.output_file, directory);
    if (problem.empty()) {
      staged.emplace(request.output_file, false);
      // A file the user may write in a directory nobody may add to is written in place, as
      // before: nothing can be made beside it.
      const bool in_place = !staged->IsOpen() && (errno == EACCES || errno == EPERM || errno == EROFS);
      if (in_place || staged->IsStream()) {
        if (in_place) staged.reset();
        if (!OpenReportFile(request.output_file, directory, true)) problem = std::strerror(errno);
      } else if (!staged->IsOpen()) {
        problem = std::strerror(errno);
      }
    }
    if (!problem.empty()) {
      Complain(fmt::format("{}: cannot create the report file: {}", request.output_file, problem));
      return 2;
    }
    settings.Destination = kToReportFile;
    settings.OutputFile = request.output_file;
  } else if (request.to_printer) {
    settings.Destination = kToPrinter;
  }
  // JSON, HTML and PDF are documents made whole; text is the report's own lines.
  const bool as_document = request.format != OutputFormat::Text;
  std::optional<StandardOutputLines> standard_output;
  std::optional<LineTranscript> to_standard_output;
  if (settings.Destination == kToScreen && !as_document) {
    standard_output.emplace(output_gone, output_lost, tree.Texts() == TextCode::Utf8);
    to_standard_output.emplace([&standard_output](std::string_view line) {
      standard_output->Line(line);
    });
  }

  std::optional<DocumentReports> documents;
  if (as_document) documents.emplace(request, settings, output_gone, output_lost);

  IndividualRecord record;
  ElementBuffer element{};
  SupportBlock block;
  bool all_reported = true;
  bool a_report_failed = false;
  const auto report_one = [&](const RinEntry& entry) {
    const EntryOutcome checked =
        gedcom ? CheckRinEntry(entry, tree)
               : CheckRinEntry(entry, database, settings.IndividualCount, record);
    if (checked.kind != EntryEnd::Reportable) {
      ComplainAboutEntry(checked.problem.Whole() + "; skipped");
      all_reported = false;
      return;
    }
    settings.LineCount = 0;
    if (documents) {
      if (!documents->Write(static_cast<int32_t>(entry.value), entry.text, database,
                            gedcom ? &tree : nullptr, settings, element, block)) {
        all_reported = false;
        a_report_failed = true;
      }
      return;
    }
    const int32_t rin = static_cast<int32_t>(entry.value);
    const ReportOutcome outcome = gedcom
                                      ? ReportRelatives(rin, tree, settings, element, block)
                                      : ReportRelatives(rin, database, settings, element, block);
    // A report stopped because its reader went away has nothing more to say to anybody. One
    // whose printer failed counts as not reported: the menus still show it on the screen, but
    // here nothing else receives it.
    if (!Ran(outcome) && !output_gone) a_report_failed = true;
    if (outcome.kind != ReportEnd::Made && !(output_gone && !Ran(outcome))) {
      Complain(CommandLineWords("the report of RIN " + entry.text, outcome));
      all_reported = false;
    }
  };
  // A report that fails or is interrupted leaves nothing of itself in the report file.
  const auto report = [&](const RinEntry& entry) {
    const bool failed_before = a_report_failed;
    if (staged) staged->StartReport();
    report_one(entry);
    if (!staged) return;
    if (a_report_failed != failed_before || InterruptRequested()) {
      staged->DropReport();
    } else if (const std::string why = staged->KeepReport(); !why.empty()) {
      Complain(fmt::format("{}: the report of RIN {} cannot be put in the report file: {}",
                           request.output_file, entry.text, why));
      all_reported = false;
      a_report_failed = true;
      staged.reset();
    }
  };
  const auto going_on = [&] { return !InterruptRequested() && !output_gone; };
  const PrinterRun printer_run;
  for (const RinEntry& entry : entries) {
    if (!going_on()) break;
    report(entry);
  }
  if (rin_file) {
    RinEntryReader reader(::fileno(rin_file.get()));
    RinEntry entry;
    while (going_on() && reader.Next(entry)) report(entry);
    if (!reader.problem().empty()) {
      Complain(request.rin_file + ": " + reader.problem());
      all_reported = false;
    }
  }
  if (documents && !documents->Finish()) all_reported = false;
  if (standard_output) standard_output->Flush();
  if (!output_gone && std::fflush(stdout) != 0) {
    output_lost = errno != EPIPE;
    output_gone = true;
  }
  if (InterruptRequested()) return InterruptExitStatus();
  // A run without a report that succeeded (every entry skipped) still makes its file.
  if (staged && !a_report_failed) {
    if (const std::string why = staged->KeepReport(); !why.empty()) {
      Complain(fmt::format("{}: the report file cannot be put in place: {}", request.output_file,
                           why));
      return 1;
    }
  }
  if (output_lost) {
    Complain("standard output cannot be written; the reports are incomplete");
    return 1;
  }
  // The reader went away, as "| head" does: the status a pipeline expects of a program that the
  // broken pipe ended.
  if (output_gone) return 128 + SIGPIPE;
  return all_reported ? 0 : 1;
}

}  // namespace kr
