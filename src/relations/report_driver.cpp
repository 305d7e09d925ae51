#include "relations/report_driver.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "family/paf_family.h"
#include "paf/database_readers.h"
#include "family/person_names.h"
#include "platform/clock.h"
#include "platform/dos_files.h"
#include "platform/program_exit.h"
#include "platform/text_screen.h"
#include "relations/family_expansion.h"
#include "relations/vocabulary.h"
#include "report/reached_from.h"
#include "report/relative_listing.h"
#include "report/report_files.h"
#include "report/report_lock.h"
#include "report/report_output.h"
#include "report/work_files.h"
#include "ui/keyboard.h"
#include "ui/message_line.h"
#include "ui/screen_colours.h"

namespace kr {
namespace {

constexpr std::string_view kParents = "PARENTS.DAT";
constexpr std::string_view kChildren = "CHILDREN.DAT";
constexpr std::string_view kSpouse = "SPOUSE.DAT";
constexpr std::string_view kTemp = "TEMP.DAT";
constexpr std::string_view kHalf = "HALF.DAT";
constexpr std::string_view kAunts = "AUNTS.DAT";
constexpr std::string_view kCousins = "COUSINS.DAT";
constexpr std::string_view kOther = "OTHER.DAT";

enum class WalkState { Running, Stopped, Deleted, Failed };

struct ReportWalk {
  std::string directory;
  const FamilyTree& tree;
  // The files behind the tree when it is a PAF database, which is reopened as the walk starts
  // and checked as it ends; null for any other tree.
  PafDatabase* database;
  int32_t starting_rin;
  RunSettings& settings;
  SeenFlags seen_flags;
  int32_t running_total = 0;
  WalkState state = WalkState::Running;
  bool output_started = false;
  // Set for a walk that hands its sections to a caller instead of listing them.
  const SectionVisitor* visit = nullptr;
  // Set when the database's counts were no longer the tree's as the walk took the directory.
  bool counts_changed = false;
};

bool GoesOn(const ReportWalk& walk) { return walk.state == WalkState::Running; }

// A walk without output has no "Hit any key to quit" on the screen, so it leaves the keys alone.
void StopTest(ReportWalk& walk) {
  if (!GoesOn(walk)) return;
  if (InterruptRequested()) {
    walk.state = WalkState::Stopped;
  } else if (!walk.visit && PollKey() != 0) {
    walk.state = WalkState::Stopped;
    ShowReportNote("Report stopped.");
  }
}

// Keys typed before the report began (the Enter after a "Y" that needed none) were meant for a
// question, not as the key that stops the report.
void DiscardTypeAhead() {
  while (PollKey() != 0) {
  }
}

void FailWorkFiles(ReportWalk& walk) {
  NoteReportProblem(ReportEnd::Failed, {"Work files cannot be written in ", walk.directory, {}});
  walk.state = WalkState::Failed;
}

// A work file the report made just before is gone or holds what the report did not write into
// it: another program removed, cut short or replaced it under the report, and what it lists now
// would not be the relatives.
void FailWorkFileRead(ReportWalk& walk, std::string_view work_file) {
  NoteReportProblem(ReportEnd::Failed, {{}, std::string(work_file), " changed during the report"});
  walk.state = WalkState::Failed;
}

// input: the work file the step read, if any.
void CheckWorkFiles(ReportWalk& walk, WorkFileEnd result, std::string_view input = {}) {
  if (!GoesOn(walk) || result == WorkFileEnd::Done) return;
  if (result == WorkFileEnd::Changed) {
    FailWorkFileRead(walk, input);
  } else {
    FailWorkFiles(walk);
  }
}

// The report output shows its own message when a line cannot be written.
void CheckReportOutput(ReportWalk& walk) {
  if (GoesOn(walk) && ReportOutputFailed()) walk.state = WalkState::Failed;
}

// The people the listing would print, flagged as it flags them.
int32_t Visit(ReportWalk& walk, std::string_view work_file, const SectionWords& words) {
  const std::optional<std::vector<int32_t>> read =
      ReadValidRins(walk.directory, work_file, walk.settings.IndividualCount);
  if (!read) {
    FailWorkFileRead(walk, work_file);
    return 0;
  }
  const std::vector<int32_t>& rins = *read;
  if (rins.empty()) return 0;
  std::vector<Pedigree> pedigrees(rins.size(), Pedigree::Birth);
  for (size_t i = 0; i < rins.size(); ++i) {
    if (static_cast<size_t>(rins[i]) >= walk.seen_flags.size()) continue;
    int16_t& flag = walk.seen_flags[rins[i]];
    pedigrees[i] = PedigreeSeen(flag);
    if (flag == 0) flag = 1;
  }
  walk.running_total += static_cast<int32_t>(rins.size());
  if (!(*walk.visit)(words, rins, pedigrees)) walk.state = WalkState::Stopped;
  return static_cast<int32_t>(rins.size());
}

// Returns how many people the section listed.
int32_t Print(ReportWalk& walk, std::string_view work_file, const SectionWords& words) {
  if (!GoesOn(walk)) return 0;
  if (walk.visit) return Visit(walk, work_file, words);
  const int32_t before = walk.running_total;
  if (!PrintSection(words.title, work_file, walk.running_total, words.male_code, words.female_code,
                    walk.tree, walk.settings, walk.seen_flags)) {
    FailWorkFileRead(walk, work_file);
    return 0;
  }
  CheckReportOutput(walk);
  return walk.running_total - before;
}

void Families(ReportWalk& walk, std::string_view input, std::string_view spouses_out,
              std::string_view children_out) {
  if (!GoesOn(walk)) return;
  CheckWorkFiles(walk,
                 ExpandFamilies(input, spouses_out, children_out, walk.tree, walk.settings,
                                walk.seen_flags),
                 input);
}

void Spouses(ReportWalk& walk, std::string_view input, std::string_view spouses_out) {
  if (!GoesOn(walk)) return;
  CheckWorkFiles(walk,
                 ExpandSpouses(input, spouses_out, walk.tree, walk.settings, walk.seen_flags),
                 input);
}

void Parents(ReportWalk& walk) {
  if (!GoesOn(walk)) return;
  CheckWorkFiles(walk,
                 ExpandParents(kChildren, kParents, kSpouse, kHalf, kAunts, walk.tree,
                               walk.settings, walk.seen_flags),
                 kChildren);
}

void Rename(ReportWalk& walk, std::string_view from, std::string_view to) {
  if (!GoesOn(walk)) return;
  CheckWorkFiles(walk, RenameWorkFile(walk.directory, from, to));
}

void StartWith(ReportWalk& walk, std::string_view work_file) {
  if (!GoesOn(walk)) return;
  CheckWorkFiles(walk, WriteSingleRinWorkFile(walk.directory, work_file, walk.starting_rin));
}

void ShowDeletedMessage() {
  SetColours(kNormalFg, kNormalBg);
  BlankRow(kMessageRow, 60);
  SayAndWait(kMessageRow, 1, "Individual record is deleted.  Hit <Enter>", 60);
}

void PrintHeading(ReportWalk& walk, std::string_view heading_name) {
  const std::string heading_line =
      CentredText(ReportHeadingText(heading_name), walk.tree.Texts());
  if (!StartReportOutput(walk.directory, walk.settings, walk.tree.Texts())) {
    walk.state = WalkState::Failed;
    return;
  }
  walk.output_started = true;
  SpellPrintedLinesBy(&walk.tree);
  PersonFacts facts;
  walk.tree.Describe(walk.starting_rin, facts);
  IndexFileLine(IndexName(facts.names) + " - INDEX BASED ON THIS INDIVIDUAL<<<", walk.starting_rin);
  walk.running_total = 1;
  // Ended before the screen is cleared, so that the message about KR.IDX stays in sight.
  CheckReportOutput(walk);
  if (!GoesOn(walk)) return;

  SetColours(kNormalFg, kNormalBg);
  ClearScreen();
  LocateCursor(25, 25);
  PrintText("Hit any key to quit");
  LocateCursor(1, 1);
  KeepLinesOfReport(walk.starting_rin);
  ScreenLine(heading_line);
  RunSettings& settings = walk.settings;
  if (settings.Destination == kToPrinter) {
    // Once per report, before anything else reaches the paper, so the whole report is small.
    SendCompressOnCodes(settings);
    for (int line = 0; line < settings.TopMargin; ++line) PrinterLine(settings, "");
    settings.LineCount = static_cast<int16_t>(settings.TopMargin + 1);
  }
  DestinationLines(settings, {heading_line});
  CheckReportOutput(walk);
}

void WalkDescendants(ReportWalk& walk) {
  StartWith(walk, kParents);
  for (int32_t n = 1; GoesOn(walk); ++n) {
    StopTest(walk);
    Families(walk, kParents, kSpouse, kChildren);
    DeleteWorkFile(walk.directory, kParents);
    Print(walk, kSpouse, NameSpouseSection(n));
    const int32_t children = Print(walk, kChildren, NameChildrenSection(n));
    Rename(walk, kChildren, kParents);
    // The spouses' other spouses are only flagged; their children are the step-children.
    Families(walk, kSpouse, kTemp, kChildren);
    Print(walk, kChildren, NameStepChildrenSection(n));
    if (children == 0) break;
  }
  DeleteWorkFile(walk.directory, kParents);
}

void PrintGroupWithSpouses(ReportWalk& walk, std::string_view group_file, const SectionWords& group,
                           int32_t n) {
  Print(walk, group_file, group);
  Spouses(walk, group_file, kOther);
  Print(walk, kOther, NameGroupSpouseSection(group, n));
}

// The descendants of the full siblings in AUNTS.DAT, a level at a time, until a level lists
// nobody.
void WalkDescendantLevels(ReportWalk& walk, int32_t n) {
  for (int32_t k = 1; GoesOn(walk); ++k) {
    StopTest(walk);
    const SectionWords level = NameDescendantLevel(n, k);
    // The previous level's spouses were all taken just before, so SPOUSE.DAT receives nobody.
    Families(walk, kAunts, kSpouse, kCousins);
    const int32_t listed = Print(walk, kCousins, level);
    Spouses(walk, kCousins, kOther);
    Print(walk, kOther, NameLevelSpouseSection(level));
    DeleteWorkFile(walk.directory, kAunts);
    Rename(walk, kCousins, kAunts);
    if (listed == 0) break;
  }
  DeleteWorkFile(walk.directory, kAunts);
}

void WalkSideways(ReportWalk& walk, int32_t n) {
  StopTest(walk);
  PrintGroupWithSpouses(walk, kAunts, NameFullSiblingsSection(n), n);
  PrintGroupWithSpouses(walk, kHalf, NameHalfSiblingsSection(n), n);
  // The step-parents' children not yet flagged are the step-siblings.
  Families(walk, kSpouse, kTemp, kChildren);
  PrintGroupWithSpouses(walk, kChildren, NameStepSiblingsSection(n), n);
  WalkDescendantLevels(walk, n);
}

void WalkAncestors(ReportWalk& walk) {
  StartWith(walk, kChildren);
  for (int32_t n = 1; GoesOn(walk); ++n) {
    StopTest(walk);
    Parents(walk);
    const int32_t parents = Print(walk, kParents, NameParentsSection(n));
    Print(walk, kSpouse, NameStepParentsSection(n));
    if (parents != 0) WalkSideways(walk, n);
    DeleteWorkFile(walk.directory, kChildren);
    Rename(walk, kParents, kChildren);
    if (parents == 0) break;
  }
  DeleteWorkFile(walk.directory, kChildren);
}

bool IsStartingRin(int32_t rin, const FamilyTree& tree) {
  return rin >= 1 && rin <= tree.PersonCount();
}

// Files left by a run that was killed would be read or appended to as this report's own; with
// the lock held they cannot belong to a report still running. False, with the message shown,
// when they cannot be removed.
bool StartWalk(ReportWalk& walk) {
  if (!DeleteReportFiles(walk.directory)) {
    FailWorkFiles(walk);
    return false;
  }
  // Without the whole of each file the report would name nobody or miss relations, and look
  // like a report of the database.
  if (const std::optional<DatabaseFile> unreadable =
          walk.database ? UnreadableFile(*walk.database) : std::nullopt) {
    NoteReportProblem(ReportEnd::Failed,
                      {std::string(FileNameOf(*unreadable)) + " cannot be read in ",
                       walk.directory, {}});
    walk.state = WalkState::Failed;
    return false;
  }
  walk.seen_flags.assign(static_cast<size_t>(walk.tree.PersonCount()) + 1, 0);
  StartReachedFrom(walk.tree.PersonCount(), walk.starting_rin);
  return true;
}

// The walk read the database files as they were when it started; one that another program cut
// short, rewrote or replaced since makes the report one of a database that is no longer there,
// or of a mix of two. False, with the problem noted, then.
bool DatabaseUnchanged(ReportWalk& walk) {
  const std::optional<DatabaseFile> changed =
      walk.database ? ChangedFile(*walk.database) : std::nullopt;
  if (!changed) return true;
  NoteReportProblem(ReportEnd::Failed,
                    {{}, std::string(FileNameOf(*changed)), " changed during the report"});
  walk.state = WalkState::Failed;
  return false;
}

// The problems noted on the way decide, with kind as what the walk itself came to: a walk that
// failed is Failed whatever was noted, and one that ran keeps a printer problem.
ReportOutcome OutcomeOf(ReportEnd kind) {
  ReportOutcome outcome = TakeReportOutcome();
  if (kind == ReportEnd::Made && !IsPrinterProblem(outcome.kind)) return {kind, {}};
  if (kind != ReportEnd::Made) outcome.kind = kind;
  return outcome;
}

// The tree was made with the record counts of the headers as the database was read before the
// report took the directory; files another program replaced in between (an import) would be
// walked up to the other database's counts. False, with the message noted and the run's counts
// taken anew for its next report, then.
bool CountsUnchanged(ReportWalk& walk) {
  const std::string_view individuals_file = FileNameOf(DatabaseFile::Individuals);
  const std::string_view marriages_file = FileNameOf(DatabaseFile::Marriages);
  const int32_t individuals = ReadRecordCount(*walk.database, individuals_file);
  const int32_t marriages = ReadRecordCount(*walk.database, marriages_file);
  if (individuals == walk.settings.IndividualCount && marriages == walk.settings.MarriageCount) {
    return true;
  }
  const std::string changed(individuals != walk.settings.IndividualCount ? individuals_file
                                                                          : marriages_file);
  TakeRecordCounts(*walk.database, walk.settings);
  NoteReportProblem(ReportEnd::Failed, {{}, changed, " changed during the report"});
  walk.counts_changed = true;
  return false;
}

// Runs body once the report's files are this walk's alone and the leftovers are gone, with
// the work files removed however the program ends meanwhile; then what the walk came to.
template <typename Body>
ReportOutcome WalkWithOwnFiles(ReportWalk& walk, Body body) {
  if (walk.database) {
    ReopenDatabase(*walk.database);
    // A file that cannot be read is said as such as the walk starts.
    if (!UnreadableFile(*walk.database) && !CountsUnchanged(walk)) {
      return OutcomeOf(ReportEnd::Failed);
    }
  }
  if (StartWalk(walk)) {
    // Every work file read back is checked against what the walk wrote into it.
    const WorkFileLedger ledger;
    const std::string directory = walk.directory;
    // A way out of the program in mid-report still takes the work files with it.
    const ExitCleanup remove_work_files([directory] { DeleteReportFiles(directory); });
    body();
  }
  return OutcomeOf(walk.state == WalkState::Failed ? ReportEnd::Failed : ReportEnd::Made);
}

// Runs body, the walk; what it came to, or why the walk could not start.
template <typename Body>
ReportOutcome HoldDirectoryAndWalk(ReportWalk& walk, Body body) {
  StartReportNotes();
  if (!IsStartingRin(walk.starting_rin, walk.tree)) {
    return {ReportEnd::RinOutOfRange,
            {fmt::format("RIN {} is not in this database (RINs 1 to {})", walk.starting_rin,
                         walk.tree.PersonCount()),
             {}, {}}};
  }
  // A database on read-only media or a share, and a tree that is no database directory, keep
  // the report's files in memory, where they are this report's alone.
  if (!walk.database || !DirectoryWritable(walk.directory)) {
    const ReportFilesInMemory in_memory(walk.directory);
    return WalkWithOwnFiles(walk, body);
  }
  // Held to the end of the report: the work files in the directory are this report's alone.
  const ReportLock lock(walk.directory);
  if (!lock.Held()) return OutcomeOf(ReportEnd::NotMade);
  return WalkWithOwnFiles(walk, body);
}

ReportOutcome PrintReport(ReportWalk& walk, ElementBuffer& element, SupportBlock& block) {
  RunSettings& settings = walk.settings;
  return HoldDirectoryAndWalk(walk, [&] {
    DiscardTypeAhead();
    StopTest(walk);
    std::string heading_name;
    if (GoesOn(walk) && !walk.tree.IsPresent(walk.starting_rin)) {
      ShowDeletedMessage();
      walk.state = WalkState::Deleted;
    }
    if (GoesOn(walk)) {
      walk.seen_flags[walk.starting_rin] = 1;
      heading_name = ReportHeadingName(walk.tree, walk.starting_rin);
      StopTest(walk);
    }
    if (GoesOn(walk)) PrintHeading(walk, heading_name);
    WalkDescendants(walk);
    WalkAncestors(walk);

    if (walk.state == WalkState::Running &&
        !BuildIndexOfNames(walk.directory, walk.running_total, settings, element, block,
                           &walk.tree)) {
      walk.state = WalkState::Failed;
    }
    if (walk.state != WalkState::Failed) DatabaseUnchanged(walk);
    if (walk.state == WalkState::Deleted) {
      // Without a single name there is no index to print, but the printer still gets the code
      // that the index would have sent first.
      SendCompressOffCodes(settings);
    }
    FinishReport(walk.directory, settings);
    // The report file's last lines reach the disk only as it is closed: a full disk can show
    // itself there, after the walk has ended.
    if (walk.output_started && ReportOutputFailed()) walk.state = WalkState::Failed;
  });
}

// The menus' report adds its lines to the report file; they are added to a copy of it, which
// takes its place when the report succeeds, so that a failed report leaves it as it was. When no
// copy can be made the lines are added to the file itself.
ReportOutcome RunReport(ReportWalk& walk, ElementBuffer& element, SupportBlock& block) {
  const RunSettings& settings = walk.settings;
  std::optional<StagedReportFile> staged;
  if (settings.Destination == kToReportFile && !ReportFileIsStaged()) {
    staged.emplace(SettingText(settings.OutputFile), true);
  }
  ReportOutcome result = PrintReport(walk, element, block);
  if (!staged || !staged->IsOpen() || !staged->ReportWrote() || result.kind != ReportEnd::Made) {
    return result;
  }
  if (const std::string why = staged->KeepReport(); !why.empty()) {
    NoteReportProblem(ReportEnd::Failed,
                      {"The report file ", SettingText(settings.OutputFile), " cannot be written"});
    return OutcomeOf(ReportEnd::Failed);
  }
  return result;
}

ReportOutcome RunWalk(ReportWalk& walk, const SectionVisitor& visit) {
  walk.visit = &visit;
  return HoldDirectoryAndWalk(walk, [&] {
    if (walk.tree.IsPresent(walk.starting_rin)) {
      walk.seen_flags[walk.starting_rin] = 1;
      WalkDescendants(walk);
      WalkAncestors(walk);
    }
    if (walk.state != WalkState::Failed) DatabaseUnchanged(walk);
    DeleteReportFiles(walk.directory);
  });
}

// run (a report or a walk) over the PAF database as it is now, with its counts: the shell
// opened it when it was chosen. A database that another program replaced while the run waited
// for the directory (an import holds it while it swaps the files) is taken again, a few times.
template <typename Run>
ReportOutcome OverTheDatabaseAsItIs(int32_t starting_rin, PafDatabase& database,
                                    RunSettings& settings, Run run) {
  constexpr int kAttempts = 3;
  for (int attempt = 1;; ++attempt) {
    ReopenDatabase(database);
    if (!UnreadableFile(database)) TakeRecordCounts(database, settings);
    const PafFamily tree = PafTreeOf(database, settings);
    ReportWalk walk{
        SettingText(settings.DatabaseDirectory), tree, &database, starting_rin, settings, {}};
    ReportOutcome outcome = run(walk);
    if (!walk.counts_changed || attempt == kAttempts) return outcome;
  }
}

}  // namespace

ReportOutcome ReportRelatives(int32_t starting_rin, PafDatabase& database, RunSettings& settings,
                    ElementBuffer& element, SupportBlock& block) {
  return OverTheDatabaseAsItIs(starting_rin, database, settings,
                               [&](ReportWalk& walk) { return RunReport(walk, element, block); });
}

ReportOutcome ReportRelatives(int32_t starting_rin, const FamilyTree& tree, RunSettings& settings,
                    ElementBuffer& element, SupportBlock& block) {
  ReportWalk walk{
      SettingText(settings.DatabaseDirectory), tree, nullptr, starting_rin, settings, {}};
  return RunReport(walk, element, block);
}

ReportOutcome WalkRelatives(int32_t starting_rin, PafDatabase& database, RunSettings& settings,
                  const SectionVisitor& visit) {
  return OverTheDatabaseAsItIs(starting_rin, database, settings,
                               [&](ReportWalk& walk) { return RunWalk(walk, visit); });
}

ReportOutcome WalkRelatives(int32_t starting_rin, const FamilyTree& tree, RunSettings& settings,
                  const SectionVisitor& visit) {
  ReportWalk walk{
      SettingText(settings.DatabaseDirectory), tree, nullptr, starting_rin, settings, {}};
  return RunWalk(walk, visit);
}

std::string ReportHeadingName(const FamilyTree& tree, int32_t rin) {
  PersonFacts facts;
  tree.Describe(rin, facts);
  return fmt::format("{} ({})", DisplayName(facts.names), rin);
}

std::string ReportHeadingText(std::string_view heading_name) {
  const CalendarDate today = Today();
  return fmt::format("Relatives of {}  {:02}-{:02}-{:04}", heading_name, today.month, today.day,
                     today.year);
}

}  // namespace kr
