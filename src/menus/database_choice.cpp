#include "menus/database_choice.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "gedcom/gedcom_file_name.h"
#include "opening/database_opening.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/input.h"
#include "platform/pc_text.h"
#include "platform/program_exit.h"
#include "platform/text_screen.h"
#include "menus/recent_directories.h"
#include "support/dos_services.h"
#include "tree/open_tree.h"
#include "tree/snapshot_directory.h"
#include "ui/keyboard.h"
#include "ui/screen_colours.h"
#include "ui/title_screen.h"

namespace kr {
namespace {

constexpr std::string_view kTitle = " Where is the PAF database located? ";
// With the window at column 20, an item of more characters would reach past column 80.
constexpr size_t kWidestItem = 57;

std::string PaddedText(std::string_view text, size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.resize(width, ' ');
  return padded;
}

std::string CommandTailText(std::string_view command_tail) {
  const size_t start = command_tail.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string()
                                         : std::string(command_tail.substr(start));
}

// A directory text always ends with "\"; a host-style final "/" becomes that "\", so that the
// same directory typed either way is one entry of the recent list.
std::string AsDirectoryText(std::string text) {
  if (!text.empty() && text.back() == '/') text.pop_back();
  if (text.empty() || text.back() != '\\') text += '\\';
  return text;
}

// A directory given relative to the current directory is remembered from the root: the recent
// list is read again from wherever the program is started next, where the same relative text
// would name another place or none. The host's spelling of it is kept, so that the root's
// path is told apart from another that differs in letter case.
std::string AnchoredDirectory(const std::string& candidate) {
  const bool has_drive = candidate.size() >= 2 && candidate[1] == ':';
  if (candidate.empty() || has_drive || candidate.front() == '\\' || candidate.front() == '/') {
    return candidate;
  }
  std::error_code error;
  const std::filesystem::path absolute =
      std::filesystem::absolute(HostPath(candidate), error).lexically_normal();
  if (error) return candidate;
  return AsDirectoryText(absolute.string());
}

// The GEDCOM file chosen last, held as written, for ChosenGedcomFile and TakeChosenTree.
std::string g_chosen_gedcom_file;
std::optional<GedcomTree> g_chosen_tree;

// A GEDCOM file is held as written, of any size: no PAF database is made of it. Its own
// directory of the cache keeps what a database directory keeps beside the files. Nothing,
// once the user has been told why, when it cannot be read.
std::optional<DatabaseOpening> OpenTreeFile(const std::string& gedcom) {
  OpenedTree opened = OpenGedcomTree(gedcom);
  const Result<std::string> directory =
      opened.tree ? TreeDirectory(gedcom) : Result<std::string>(Problem{opened.problem, {}, {}});
  if (!directory) {
    // The reason names the file, so it may take a second row.
    SayTryAgain(Utf8ToCp437("The GEDCOM file cannot be opened: " + gedcom + ": " +
                            directory.problem.Whole()));
    return std::nullopt;
  }
  g_chosen_tree = std::move(opened.tree);
  DatabaseOpening opening;
  opening.gedcom_file = gedcom;
  opening.directory = AsDirectoryText(ReachableName(*directory.value, true));
  opening.database = OpenDatabase(opening.directory);
  return opening;
}

// The menu text of a recent directory. One too long for the window on the screen shows its
// tail behind "...": the end of a path tells directories apart better than its start.
std::string RecentDirectoryItem(size_t number, std::string_view directory) {
  std::string item = std::to_string(number) + ". ";
  const size_t room = kWidestItem - item.size();
  if (directory.size() <= room) return item + std::string(directory);
  return item + "..." + std::string(directory.substr(directory.size() - (room - 3)));
}

// What the database window gave: a candidate directory, or the wish to leave.
struct WindowChoice {
  bool leave = false;
  std::string candidate;
};

// The place of "1. Open a database"; the recent directories follow it.
constexpr int kOpenItem = 1;

WindowChoice ChooseInWindow(MenuWindow& window, std::string_view hint, SupportBlock& block,
                            const std::vector<std::string>& recent) {
  std::vector<std::string> items;
  items.push_back(PaddedText("1. Open a database", 28));
  for (size_t k = 0; k < recent.size(); ++k) items.push_back(RecentDirectoryItem(k + 2, recent[k]));
  items.push_back(PaddedText("0. Return to system", 29));
  WindowMenu(window, items, kTitle, hint, block);
  const int position = window.Selection;
  if (position == kOpenItem) {
    LocateCursor(18, 25);
    const std::string answer = ReadLine("Location of PAF database: ");
    LocateCursor(18, 25);
    SetColours(kNormalFg, kNormalBg);
    PrintText(std::string(80, ' '));
    return {false, AsDirectoryText(answer)};
  }
  if (position > kOpenItem && position <= kOpenItem + static_cast<int>(recent.size())) {
    return {false, recent[static_cast<size_t>(position - kOpenItem - 1)]};
  }
  return {true, {}};
}

// Why the directory is refused, as the screen says it; false once the reason was said.
bool PassesDatabaseChecks(const DatabaseOpening& opening) {
  switch (opening.problem) {
    case OpeningProblem::None:
      break;
    case OpeningProblem::NoSuchDirectory:
    case OpeningProblem::NotADirectory:
      SayTryAgain("The directory you have selected does not exist.");
      return false;
    case OpeningProblem::MissingFile:
      SayTryAgain("The directory you have selected does not contain " + opening.file + ".");
      return false;
    case OpeningProblem::NotPlainFile:
      SayTryAgain("The " + opening.file +
                  " of the directory you have selected is not a plain file.");
      return false;
  }
  // A directory that cannot be written (read-only media, the packaged demo) is taken as well:
  // its reports keep their work files in memory.
  return true;
}

}  // namespace

const std::string& ChosenGedcomFile() { return g_chosen_gedcom_file; }

std::optional<GedcomTree> TakeChosenTree() {
  std::optional<GedcomTree> tree = std::move(g_chosen_tree);
  g_chosen_tree.reset();
  return tree;
}

void SayTryAgain(std::string_view first_line) { SayTryAgain({first_line}); }

void SayTryAgain(std::initializer_list<std::string_view> lines) {
  ClearScreen();
  for (std::string_view line : lines) PrintLine(line);
  PrintLine();
  PrintLine("Hit any key to try again.");
  WaitKey();
  ClearScreen();
}

std::optional<DatabaseOpening> ChooseDatabase(MenuWindow& window, std::string_view hint,
                                              SupportBlock& block, std::string_view command_tail,
                                              std::string_view program_path) {
  g_chosen_gedcom_file.clear();
  g_chosen_tree.reset();
  window.Left = static_cast<int16_t>(38 - kTitle.size() / 2);
  const std::string tail = CommandTailText(command_tail);
  bool use_tail = !tail.empty();
  for (;;) {
    std::string candidate;
    if (!use_tail) {
      ShowTitleScreen();
      if (program_path.empty()) FailProgram("Failed to find original directory");
    }
    // The command tail updates the list too, so a directory given on the command line is
    // offered later in the menu; without a program path it simply goes unlisted.
    const std::string list_file = program_path.empty() ? std::string()
                                                       : RecentListFile(program_path);
    std::vector<std::string> recent = ReadRecentDirectories(list_file);
    if (use_tail) {
      candidate = AsDirectoryText(tail);
    } else {
      WindowChoice choice = ChooseInWindow(window, hint, block, recent);
      if (choice.leave) return std::nullopt;
      candidate = std::move(choice.candidate);
    }
    use_tail = false;
    candidate = AnchoredDirectory(candidate);
    std::optional<DatabaseOpening> opened;
    if (const std::optional<std::string> gedcom = GedcomFileNamed(candidate)) {
      opened = OpenTreeFile(*gedcom);
    } else if (DatabaseOpening given = OpenGivenDatabase(candidate, true);
               PassesDatabaseChecks(given)) {
      opened = std::move(given);
    }
    if (!opened) continue;
    DatabaseOpening& opening = *opened;
    g_chosen_gedcom_file = opening.gedcom_file;
    // The list keeps a GEDCOM file as the file, so that choosing it again looks at the file
    // again.
    if (!opening.gedcom_file.empty() && candidate.back() == '\\') candidate.pop_back();
    MoveToFront(recent, opening.gedcom_file.empty() ? opening.directory
                                                    : ReachableName(candidate, true));
    WriteRecentDirectories(list_file, recent);
    return opened;
  }
}

}  // namespace kr
