#include "shell/command_line_mode.h"

#include <fmt/core.h>

#include <cstdio>
#include <deque>

#include "paf/database_readers.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/presenter.h"
#include "platform/program_exit.h"
#include "platform/text_screen.h"
#include "relations/report_driver.h"
#include "shell/configuration_file.h"
#include "shell/rin_file_reports.h"
#include "support/dos_services.h"

namespace kr {
namespace {

// Nobody is at the keyboard: no key ever stops a report, and a question that would wait (a
// message's "Hit <Enter>") is answered with Enter at once, so a script never hangs.
class UnattendedPresenter : public Presenter {
 public:
  void Show(const VirtualScreen&, bool) override {}
  InputEvent Poll() override {
    if (!answers_) return {};
    --answers_;
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.key_code = 13;
    return event;
  }
  void WaitForInput() override { ++answers_; }
  void Bell() override {}
  int MouseButtons() override { return 0; }

 private:
  int answers_ = 0;
};

void Complain(const std::string& message) { std::fprintf(stderr, "kinrel: %s\n", message.c_str()); }

std::string DosDirectory(std::string directory) {
  if (directory.empty()) directory = ".";
  if (directory.back() != '\\' && directory.back() != '/') directory += '\\';
  return directory;
}

// The database is usable when its directory holds NAME2.DAT, INDIV2.DAT and MARR2.DAT.
bool CheckDatabase(const std::string& directory) {
  if (DirExists(directory) == 0) {
    Complain(fmt::format("{}: no such directory", directory));
    return false;
  }
  for (const char* name : {"NAME2.DAT", "INDIV2.DAT", "MARR2.DAT"}) {
    if (FileExists(directory + name) == 0) {
      Complain(fmt::format("{}: the directory holds no {}; it is not a PAF 2.1 database",
                           directory, name));
      return false;
    }
  }
  return true;
}

}  // namespace

int RunCommandLineReports(const CommandLineRequest& request) {
  UnattendedPresenter presenter;
  SetPresenter(&presenter);
  InstallInterruptHandlers();

  const std::string directory = DosDirectory(request.directory);
  if (!CheckDatabase(directory)) return 2;

  RunSettings settings;
  settings.DatabaseDirectory = directory;
  settings.IndividualCount = ReadRecordCount(directory, "INDIV2.DAT");
  settings.MarriageCount = ReadRecordCount(directory, "MARR2.DAT");
  settings.Destination = 1;
  // The printer settings kept with the database apply to a printed report here too.
  if (FileExists(directory + "KINREL.CFG") != 0) ReadConfiguration(settings, directory + "KINREL.CFG");
  if (!request.output_file.empty()) {
    // Created or replaced once; every report of the run then appends to it.
    if (!OpenDosFile(request.output_file, FileOp::Create)) {
      Complain(fmt::format("{}: cannot create the report file", request.output_file));
      return 2;
    }
    settings.Destination = 3;
    settings.OutputFile = request.output_file;
  } else if (request.to_printer) {
    settings.Destination = 2;
  } else {
    SetLineTranscript([](std::string_view line) {
      std::string text = Cp437ToUtf8(line) + "\n";
      std::fwrite(text.data(), 1, text.size(), stdout);
    });
  }

  std::vector<RinEntry> entries;
  for (int64_t rin : request.rins) entries.push_back({std::to_string(rin), true, rin});
  if (!request.rin_file.empty()) {
    DosFile file(std::fopen(request.rin_file.c_str(), "rb"));
    if (!file) {
      Complain(fmt::format("{}: cannot read the RIN file", request.rin_file));
      return 2;
    }
    for (RinEntry& entry : ReadRinEntries(file.get())) entries.push_back(std::move(entry));
  }

  IndividualRecord record;
  ElementBuffer element{};
  SupportBlock block;
  bool all_reported = true;
  for (const RinEntry& entry : entries) {
    if (InterruptRequested()) break;
    std::string problem = RinEntryProblem(entry, settings.IndividualCount);
    if (problem.empty()) {
      ReadIndividual(directory, static_cast<int32_t>(entry.value), record);
      if (IsDeleted(record)) problem = "RIN " + entry.text + " is a deleted record";
    }
    if (!problem.empty()) {
      Complain(problem + "; skipped");
      all_reported = false;
      continue;
    }
    settings.LineCount = 0;
    if (ReportRelatives(static_cast<int32_t>(entry.value), record, settings, element, block) !=
        0) {
      Complain("the report of RIN " + entry.text + " could not be completed");
      all_reported = false;
    }
  }
  SetLineTranscript(nullptr);
  std::fflush(stdout);
  SetPresenter(nullptr);
  if (InterruptRequested()) return InterruptExitStatus();
  return all_reported ? 0 : 1;
}

}  // namespace kr
