#include "menus/main_flow.h"

#include <array>
#include <optional>
#include <cstdint>
#include <string_view>

#include "paf/database_readers.h"
#include "platform/dos_files.h"
#include "platform/input.h"
#include "platform/pc_text.h"
#include "platform/presenter.h"
#include "platform/text_screen.h"
#include "relations/report_driver.h"
#include "report/report_output.h"
#include "search/individual_search.h"
#include "search/search_form.h"
#include "search/tree_search.h"
#include "settings/configuration_file.h"
#include "menus/database_choice.h"
#include "menus/output_file_choice.h"
#include "menus/printer_settings.h"
#include "menus/report_documents.h"
#include "menus/rin_file_reports.h"
#include "support/dos_services.h"
#include "support/mouse_services.h"
#include "ui/keyboard.h"
#include "ui/message_line.h"
#include "ui/screen_colours.h"
#include "ui/startup_menu_window.h"
#include "tree/gedcom_tree_source.h"
#include "tree/open_tree.h"
#include "ui/title_screen.h"

namespace kr {
namespace {

constexpr std::string_view kOutputTitle = " What is the location of the output?";
constexpr std::string_view kStartingTitle = "Identify Starting Individual";

// Filled with blanks to 35 characters: that sets the windows' width.
std::array<std::string, 5> MenuItems(const std::array<std::string_view, 5>& texts) {
  std::array<std::string, 5> items;
  for (size_t i = 0; i < texts.size(); ++i) {
    items[i] = std::string(texts[i]);
    items[i].resize(35, ' ');
  }
  return items;
}

const std::array<std::string, 5> kOutputItems = MenuItems(
    {"1.  Screen", "2.  Printer", "3.  File", "4.  Change directory", "0.  Return to System"});
const std::array<std::string, 5> kStartingItems =
    MenuItems({"1.  Know RIN", "2.  Do not know RIN", "3.  File input", "4.  Change output",
               "0.  Return to System"});

// The items of the two menus by their place, as WindowMenu gives the choice back (-1 for Esc).
enum OutputItem {
  kScreenItem = 1,
  kPrinterItem,
  kFileItem,
  kChangeDirectoryItem,
  kOutputReturnItem,
};
enum StartingItem {
  kKnowRinItem = 1,
  kDoNotKnowRinItem,
  kFileInputItem,
  kChangeOutputItem,
  kStartingReturnItem,
};

enum class Stage { DatabaseSetUp, OutputMenu, StartingMenu, Exit };

// What the shell owns for the whole run.
struct Shell {
  // Its DatabaseDirectory is the database in use, for the shell and for every report.
  RunSettings settings;
  // Opened from that directory at each choice of database.
  PafDatabase database;
  // A GEDCOM file chosen is also held as written, for the search, the person shown and the
  // reports, which then show its names in every script; the import's directory above keeps
  // the printer settings and the work files. None for a PAF database.
  std::optional<GedcomTreeSource> tree;
  MenuWindow window = StartupMenuWindow();
  SupportBlock block;
  IndividualRecord record;
  ElementBuffer element{};
  std::string command_tail;
  std::string program_path;
};

void SayAndGoOn(std::string_view line) {
  ClearScreen();
  PrintLine(line);
  PrintLine();
  PrintLine("Hit any key to continue.");
  WaitKey();
  ClearScreen();
}

// A GEDCOM file chosen is held as written; the counts of the settings are then its own.
void TakeTreeHeldAsWritten(Shell& shell) {
  shell.tree.reset();
  NameOpenTree({});
  std::optional<GedcomTree> tree = TakeChosenTree();
  if (!tree) return;
  shell.tree.emplace(std::move(*tree));
  shell.settings.IndividualCount = shell.tree->PersonCount();
  shell.settings.MarriageCount = shell.tree->FamilyCount();
  NameOpenTree(OpenTreeCaption(ChosenGedcomFile(), shell.tree->PersonCount()));
}

int32_t PeopleCount(const Shell& shell) {
  return shell.tree ? shell.tree->PersonCount() : shell.settings.IndividualCount;
}

Stage SetUpDatabase(Shell& shell) {
  ShowTitleScreen();
  std::optional<DatabaseOpening> chosen =
      ChooseDatabase(shell.window, kMenuHint, shell.block, shell.command_tail, shell.program_path);
  // The directory given at start is used once: "Change directory" must be able to leave it.
  shell.command_tail.clear();
  if (!chosen) return Stage::Exit;
  std::string& directory = shell.settings.DatabaseDirectory;
  directory = chosen->directory;
  if (!ReadDatabaseConfiguration(shell.settings, directory)) {
    SayAndGoOn("KINREL.CFG in this directory is not a plain file; the printer settings are "
               "not read from it.");
  }
  ShowTitleScreen();
  shell.database = std::move(chosen->database);
  TakeRecordCounts(shell.database, shell.settings);
  TakeTreeHeldAsWritten(shell);
  return Stage::OutputMenu;
}

Stage RunOutputMenu(Shell& shell) {
  shell.window.Top = 8;
  shell.window.Left = static_cast<int16_t>(38 - kOutputTitle.size() / 2);
  shell.window.Selection = 1;
  ShowTitleScreen();
  WindowMenu(shell.window, kOutputItems, kOutputTitle, kMenuHint, shell.block);
  switch (shell.window.Selection) {
    case kScreenItem:
      shell.settings.Destination = kToScreen;
      return Stage::StartingMenu;
    case kPrinterItem:
      PrinterSettings(shell.settings, shell.settings.DatabaseDirectory, shell.window, kMenuHint,
                      shell.block);
      return Stage::StartingMenu;
    case kFileItem:
      ChooseOutputFile(shell.settings, shell.settings.DatabaseDirectory);
      return Stage::StartingMenu;
    case kOutputReturnItem:
      return Stage::Exit;
    default:
      return Stage::DatabaseSetUp;
  }
}

void RunReport(Shell& shell, int32_t rin) {
  StartKeepingScreenLines();
  if (shell.tree) {
    ReportIntoItsDocument(rin, *shell.tree, shell.settings, shell.element, shell.block);
    ReportFinish(*shell.tree, shell.settings);
    return;
  }
  ReportIntoItsDocument(rin, shell.database, shell.settings, shell.element, shell.block);
  ReportFinish(&shell.database, &shell.settings);
}

// Shows the individual of a typed RIN in the search form and runs the report once the user
// confirms it.
void ReportKnownRin(Shell& shell) {
  SetColours(kNormalFg, kNormalBg);
  const int64_t rin = ReadNumber("Which RIN", 17, 33);
  if (rin < 1 || rin > PeopleCount(shell)) {
    PrintAt(kPromptRow, kPromptColumn,
            "RINs must be between 1 and" + NumberForm(PeopleCount(shell)) + ".  Hit <Enter>",
            kMessageFg, kMessageBg);
    SetColours(kBackdropFg, kBackdropBg);
    WaitKey();
    for (int row : {17, 18}) {
      LocateCursor(row, 1);
      PrintText(std::string(80, '\xB2'));
    }
    return;
  }
  const int32_t starting_rin = static_cast<int32_t>(rin);
  DrawSearchForm();
  if (shell.tree) {
    ShowTreePerson(shell.tree->Tree(), starting_rin, kNormalFg, kNormalBg);
    if (AskYesOrNo("RIN =" + NumberForm(starting_rin) + " Is this the individual? (Y/N)")) {
      RunReport(shell, starting_rin);
    }
    return;
  }
  // The user may have sat in the menus while the database changed: the individual offered is
  // the one the report will start from.
  ReopenDatabase(shell.database);
  ReadIndividual(shell.database, starting_rin, shell.record);
  ShowIndividual(shell.database, kNormalFg, kNormalBg, shell.record);
  if (AskYesOrNo("RIN =" + NumberForm(starting_rin) + " Is this the individual? (Y/N)")) {
    RunReport(shell, starting_rin);
  }
}

void ReportSearchedIndividual(Shell& shell) {
  int32_t rin = 0;
  if (shell.tree) {
    rin = SearchTree(shell.tree->Tree(), {kNormalFg, kNormalBg, kMessageFg, kMessageBg});
  } else {
    SearchIndividual(shell.database, rin, kNormalFg, kNormalBg, kMessageFg, kMessageBg,
                     shell.record);
  }
  if (rin > 0) RunReport(shell, rin);
}

Stage RunStartingMenu(Shell& shell) {
  shell.settings.LineCount = 0;
  shell.window.Top = 8;
  shell.window.Left = static_cast<int16_t>(34 - kStartingTitle.size() / 2);
  ShowTitleScreen();
  shell.window.Selection = 1;
  WindowMenu(shell.window, kStartingItems, kStartingTitle, kMenuHint, shell.block);
  switch (shell.window.Selection) {
    case kKnowRinItem:
      ReportKnownRin(shell);
      return Stage::StartingMenu;
    case kDoNotKnowRinItem:
      ReportSearchedIndividual(shell);
      return Stage::StartingMenu;
    case kFileInputItem:
      StartKeepingScreenLines();
      if (shell.tree) {
        if (ReportsFromFile(*shell.tree, shell.settings, shell.element, shell.block)) {
          ReportFinish(*shell.tree, shell.settings);
        }
      } else if (ReportsFromFile(shell.database, shell.settings, shell.record, shell.element,
                                 shell.block)) {
        ReportFinish(&shell.database, &shell.settings);
      }
      return Stage::StartingMenu;
    case kChangeOutputItem:
      return Stage::OutputMenu;
    default:
      return Stage::Exit;
  }
}

}  // namespace

int RunMainFlow(std::string_view command_tail, std::string_view program_path) {
  Shell shell;
  shell.command_tail = command_tail;
  shell.program_path = program_path;
  MouseDetect();
  Stage stage = Stage::DatabaseSetUp;
  while (stage != Stage::Exit) {
    switch (stage) {
      case Stage::DatabaseSetUp:
        stage = SetUpDatabase(shell);
        break;
      case Stage::OutputMenu:
        stage = RunOutputMenu(shell);
        break;
      case Stage::StartingMenu:
        stage = RunStartingMenu(shell);
        break;
      case Stage::Exit:
        break;
    }
  }
  SetColours(kBackdropFg, kBackdropBg);
  ClearScreen();
  RefreshScreen();
  return 0;
}

int RunInteractive(const std::string& command_tail) {
  const std::unique_ptr<Presenter> terminal = StartPresenter(PresenterKind::Terminal);
  if (!terminal) return 1;
  const PresenterScope installed(*terminal);
  return RunMainFlow(command_tail, ProgramPath());
}

}  // namespace kr
