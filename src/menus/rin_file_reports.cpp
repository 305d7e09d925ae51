#include "menus/rin_file_reports.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "paf/database_readers.h"
#include "platform/dos_files.h"
#include "platform/input.h"
#include "platform/pc_text.h"
#include "platform/printer_stream.h"
#include "platform/program_exit.h"
#include "platform/text_screen.h"
#include "relations/report_driver.h"
#include "report/report_output.h"
#include "support/dos_services.h"
#include "ui/keyboard.h"
#include "ui/message_line.h"
#include "menus/relation_key.h"
#include "ui/report_viewer.h"
#include "ui/screen_colours.h"

namespace kr {
namespace {

// "/home/ann/rins.txt", "\LISTS\RINS.TXT" or "D:\RINS.TXT" names a file of its own; any other
// answer is a file below the database directory.
bool IsAbsoluteName(std::string_view name) {
  if (name.starts_with('/') || name.starts_with('\\')) return true;
  return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

// What makes one batch differ from another: whose RINs it checks and reports on.
struct BatchSource {
  std::function<void()> read_anew;  // before the first entry's check
  std::function<EntryOutcome(const RinEntry& entry)> check;
  std::function<ReportOutcome(int32_t rin)> report;
};

bool RunBatch(std::string_view directory, const BatchSource& source) {
  LocateCursor(kPromptRow, kPromptColumn);
  SetColours(kNormalFg, kNormalBg);
  std::string answer = ReadLine("Location and name of input file: ");
  ClearPromptRow();
  if (answer.empty()) answer = "INPUT.RIN";
  std::string file_name = IsAbsoluteName(answer) ? answer : std::string(directory) + answer;
  if (FileExists(file_name) == 0) {
    // In the prompt's colours, which are the normal ones.
    ShowAndWait(kPromptRow, kPromptColumn, answer + " doesn't exists.  Hit any key to continue.",
                kScreenColumns);
    return false;
  }
  const DosFile file = OpenDosFile(file_name, FileOp::OpenRead);
  RinEntryReader reader(file ? ::fileno(file.get()) : -1);
  source.read_anew();
  // Said together after the last report: every report clears the screen as it starts, so a
  // line printed between two reports would be gone before it could be read. No more of them
  // than the screen holds are kept.
  constexpr size_t kSkippedShown = 20;
  std::vector<std::string> skipped;
  size_t skipped_count = 0;
  bool reported = false;
  // Each report clears the screen as it starts, taking an earlier one's note from the bottom
  // row: what went wrong is said with the skipped entries, each problem once. The last
  // report's note still stands.
  std::vector<std::string> problems;
  std::string standing;
  RinEntry entry;
  const PrinterRun printer_run;
  while (file && reader.Next(entry)) {
    const EntryOutcome checked = source.check(entry);
    if (checked.kind != EntryEnd::Reportable) {
      if (++skipped_count <= kSkippedShown) {
        skipped.push_back(checked.problem.Fitted(kScreenColumns, "; skipped."));
      }
      continue;
    }
    const ReportOutcome outcome = source.report(static_cast<int32_t>(entry.value));
    if (!standing.empty() && std::find(problems.begin(), problems.end(), standing) == problems.end()) {
      problems.push_back(standing);
    }
    standing = ScreenWords(outcome);
    // Whoever gave up the wait for another report's end wants none of the batch.
    if (outcome.kind == ReportEnd::NotMade) break;
    reported = true;
  }
  for (std::string& problem : problems) {
    if (problem != standing) skipped.push_back(std::move(problem));
  }
  if (skipped_count > kSkippedShown) {
    skipped.push_back("... and " + std::to_string(skipped_count - kSkippedShown) +
                      " more entries skipped.");
  }
  if (!file) skipped.push_back(answer + " cannot be read: it is not a plain file.");
  if (!reader.problem().empty()) skipped.push_back(reader.problem() + ".");
  SetColours(kNormalFg, kNormalBg);
  if (!skipped.empty()) {
    if (reported) {
      PrintLine();
    } else {
      ClearScreen();
    }
  }
  for (const std::string& line : skipped) PrintLine(line);
  return true;
}

}  // namespace

bool ReportsFromFile(PafDatabase& database, RunSettings& settings, IndividualRecord& record,
                     ElementBuffer& element, SupportBlock& block) {
  return RunBatch(database.directory,
                  {// The deleted test of the first entry reads the database as it is now; each
                   // report reopens it.
                   [&] { ReopenDatabase(database); },
                   [&](const RinEntry& entry) {
                     return CheckRinEntry(entry, database, settings.IndividualCount, record);
                   },
                   [&](int32_t rin) {
                     return ReportRelatives(rin, database, settings, element, block);
                   }});
}

bool ReportsFromFile(const FamilyTree& tree, RunSettings& settings, ElementBuffer& element,
                     SupportBlock& block) {
  return RunBatch(SettingText(settings.DatabaseDirectory),
                  {[] {}, [&](const RinEntry& entry) { return CheckRinEntry(entry, tree); },
                   [&](int32_t rin) {
                     return ReportRelatives(rin, tree, settings, element, block);
                   }});
}

namespace {

// The close of ReportFinish, with the viewer's R key when there is one.
void FinishWith(const ReportViewerAction& relation_key) {
  // A note about the report stands on the bottom row until the user has read it; otherwise the
  // row tells what the keys at "Hit <Enter>" can do, in place of "Hit any key to quit".
  if (!ReportNoteShown()) {
    ShowReportViewerKeys(relation_key ? kRelationKeyHint : std::string_view());
  }
  LocateCursor(24, 35);
  SetColours(kMessageFg, kMessageBg);
  PrintText("Hit <Enter>");
  const uint16_t key = WaitKey();
  if (IsReportViewerKey(key)) {
    const std::vector<std::string> lines = KeptScreenLines();
    if (relation_key) {
      ViewReportLines(lines, key, kRelationKeyHint, relation_key);
    } else {
      ViewReportLines(lines, key);
    }
  }
  SetColours(kNormalFg, kNormalBg);
  ClearScreen();
}

}  // namespace

void ReportFinish(PafDatabase* database, RunSettings* settings) {
  FinishWith(database && settings ? RelationKey(KeptLineOwners(), *database, *settings)
                                  : ReportViewerAction());
}

void ReportFinish(const FamilyTree& tree, RunSettings& settings) {
  FinishWith(RelationKey(KeptLineOwners(), tree, settings));
}

}  // namespace kr
