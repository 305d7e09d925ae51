#include "relations/report_driver.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/screen_rows.h"
#include "common/golden_file.h"
#include "common/key_when_waited_for.h"
#include "common/refused_file_calls.h"
#include "common/temp_directory.h"
#include "paf/database_readers.h"
#include "common/family_builder.h"
#include "platform/clock.h"
#include "common/headless_presenter.h"
#include "common/kinrel_process.h"
#include "platform/input.h"
#include "platform/printer_stream.h"
#include "platform/program_exit.h"
#include "platform/text_screen.h"
#include "report/report_files.h"
#include "ui/screen_colours.h"

namespace kr {
namespace {

namespace fs = std::filesystem;
using test::FileCall;

// The report file with every CR LF turned to LF; a bare LF or CR shows as a failure.
std::string ReportFileAsText(const std::string& bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      text += '\n';
      ++i;
    } else if (bytes[i] == '\r' || bytes[i] == '\n') {
      ADD_FAILURE() << "a line end other than CR LF at byte " << i;
      text += bytes[i];
    } else {
      text += bytes[i];
    }
  }
  return text;
}

// Golden reports live beside this file as text with plain line ends.
void ExpectGolden(const std::string& name, const std::string& report_bytes) {
  test::ExpectGoldenFile("relations/golden/" + name + ".txt", ReportFileAsText(report_bytes));
}

// A headless presenter that presses a key once the screen has shown a text, as a user who
// presses it while that section prints.
class KeyOnceShown : public Presenter {
 public:
  explicit KeyOnceShown(std::string text) : text_(std::move(text)) {}
  void Show(const VirtualScreen&, bool) override {
    if (!pressed_) pressed_ = ScreenText().find(text_) != std::string::npos;
  }
  InputEvent Poll() override {
    if (!pressed_ || delivered_) return {};
    delivered_ = true;
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.key_code = 'q';
    return event;
  }
  void WaitForInput() override { throw ScriptExhausted("no key is scripted for this wait"); }
  void Bell() override {}
  int MouseButtons() override { return 0; }
  bool Delivered() const { return delivered_; }

 private:
  std::string text_;
  bool pressed_ = false;
  bool delivered_ = false;
};

// Keeps the message row as it was when the program waited.
class KeyWhenWaitedFor : public test::KeyWhenWaitedFor {
 public:
  const std::string& MessageRow() const { return message_row_; }
  std::pair<int, int> MessageColours() const { return message_colours_; }

 protected:
  void OnWait() override {
    message_row_ = RowText(23);
    message_colours_ = {CellAt(23, 1).fg, CellAt(23, 1).bg};
  }

 private:
  std::string message_row_;
  std::pair<int, int> message_colours_;
};

class ReportDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FixToday({2024, 3, 9});
    ClearScreen();
  }
  void TearDown() override {
    FixToday({0, 0, 0});
  }

  void Write(const PafRecords& records) {
    ASSERT_TRUE(WritePafRecords(dir_.path(), records));
    settings_.DatabaseDirectory = dir_.dos();
    database_ = OpenDatabase(dir_.dos());
    TakeRecordCounts(database_, settings_);
    settings_.Destination = kToReportFile;
    settings_.OutputFile = dir_.dos() + "PRINT.DAT";
  }
  void Write(const FamilyBuilder& family) { Write(family.Records()); }

  ReportEnd Report(int32_t rin) {
    return ReportRelatives(rin, database_, settings_, element_, block_).kind;
  }

  void ExpectNoReportFilesLeft() {
    for (std::string_view name : kReportFileNames) {
      EXPECT_FALSE(dir_.Exists(std::string(name))) << name << " was left behind";
    }
  }

  // Runs the report to the file and compares it with the golden text.
  void ExpectReport(int32_t rin, const std::string& golden) {
    ASSERT_EQ(Report(rin), ReportEnd::Made);
    ExpectGolden(golden, dir_.Read("PRINT.DAT"));
    ExpectNoReportFilesLeft();
  }

  test::TempDirectory dir_;
  HeadlessPresenter presenter_;
  PresenterScope installed_{presenter_};
  PafDatabase database_;
  RunSettings settings_;
  IndividualRecord record_;
  ElementBuffer element_{};
  SupportBlock block_;
};

TEST_F(ReportDriverTest, NoRelativesGivesTheHeadingAndAnIndexOfOne) {
  FamilyBuilder family;
  family.Person("Hermit", "Alone", 'M', "1900", "1980");
  Write(family);
  ExpectReport(1, "no_relatives");
}

// Parents both listed, a step-mother from the father's later marriage, no siblings, and the
// walk goes on to the grandparents.
TEST_F(ReportDriverTest, OnlyChild) {
  FamilyBuilder family;
  int32_t me = family.Person("Olive", "Only", 'F', "1950");
  int32_t father = family.Person("Oscar", "Only", 'M', "1920", "1990");
  int32_t mother = family.Person("Opal", "Ash", 'F', "1922");
  int32_t step_mother = family.Person("Orla", "Birch", 'F');
  int32_t grandfather = family.Person("Otto", "Only", 'M', "1890");
  int32_t grandmother = family.Person("Ona", "Cedar", 'F');
  family.Marry(father, mother, {me});
  family.Marry(father, step_mother);
  family.Marry(grandfather, grandmother, {father});
  Write(family);
  ExpectReport(me, "only_child");
}

// Both wives under Spouse(s), all children under Children, the second wife's child by another
// husband under Step-Children, and that husband nowhere.
TEST_F(ReportDriverTest, TwiceMarriedWithStepChildren) {
  FamilyBuilder family;
  int32_t me = family.Person("Walter", "Twice", 'M', "1900", "1970");
  int32_t first_wife = family.Person("Wilma", "First", 'F');
  int32_t second_wife = family.Person("Wanda", "Second", 'F');
  int32_t her_first_husband = family.Person("Xavier", "Other", 'M');
  int32_t son = family.Person("William", "Twice", 'M', "1925");
  int32_t daughter = family.Person("Winifred", "Twice", 'F', "1930");
  int32_t late_son = family.Person("Wesley", "Twice", 'M', "1945");
  int32_t step_son = family.Person("Xander", "Other", 'M', "1935");
  int32_t daughter_in_law = family.Person("Yvonne", "Inlaw", 'F');
  int32_t grandchild = family.Person("Unsure", "Twice", 'U', "1950");
  family.Marry(me, first_wife, {son, daughter});
  family.Marry(her_first_husband, second_wife, {step_son});
  family.Marry(me, second_wife, {late_son});
  family.Marry(son, daughter_in_law, {grandchild});
  Write(family);
  ExpectReport(me, "twice_married");
}

// Cousins of the first and second degree, removed up and down, with their spouses.
TEST_F(ReportDriverTest, CousinsWithRemovalsAndSpouses) {
  FamilyBuilder family;
  int32_t me = family.Person("Carl", "Core", 'M', "1960");
  int32_t father = family.Person("Frank", "Core", 'M');
  int32_t mother = family.Person("Fay", "Mum", 'F');
  int32_t grandfather = family.Person("George", "Core", 'M');
  int32_t grandmother = family.Person("Gina", "Gran", 'F');
  int32_t great_grandfather = family.Person("Harold", "Core", 'M');
  int32_t great_grandmother = family.Person("Hilda", "Great", 'F');
  int32_t uncle = family.Person("Ulrich", "Core", 'M');
  int32_t aunt_by_marriage = family.Person("Ursula", "Wed", 'F');
  int32_t cousin = family.Person("Colin", "Core", 'M', "1962");
  int32_t cousin_wife = family.Person("Clara", "Wed", 'F');
  int32_t cousin_child = family.Person("Cora", "Core", 'F', "1990");
  int32_t cousin_child_husband = family.Person("Cyril", "Wed", 'M');
  int32_t grand_uncle = family.Person("Gustav", "Core", 'M');
  int32_t first_cousin_once_removed = family.Person("Rupert", "Core", 'M', "1935");
  int32_t second_cousin = family.Person("Sybil", "Core", 'F', "1961");
  int32_t second_cousin_husband = family.Person("Simon", "Wed", 'M');
  int32_t second_cousin_child = family.Person("Sam", "Wed", 'M', "1988");
  family.Marry(father, mother, {me});
  family.Marry(grandfather, grandmother, {father, uncle});
  family.Marry(great_grandfather, great_grandmother, {grandfather, grand_uncle});
  family.Marry(uncle, aunt_by_marriage, {cousin});
  family.Marry(cousin, cousin_wife, {cousin_child});
  family.Marry(cousin_child_husband, cousin_child);
  family.Marry(grand_uncle, 0, {first_cousin_once_removed});
  family.Marry(first_cousin_once_removed, 0, {second_cousin});
  family.Marry(second_cousin_husband, second_cousin, {second_cousin_child});
  Write(family);
  ExpectReport(me, "cousins");
}

// A first cousin married to a niece is listed once, in the first section that reaches him.
TEST_F(ReportDriverTest, ARelativeReachableTwoWaysIsListedOnce) {
  FamilyBuilder family;
  int32_t me = family.Person("Tess", "Two", 'F');
  int32_t father = family.Person("Tom", "Two", 'M');
  int32_t mother = family.Person("Tina", "Ways", 'F');
  int32_t brother = family.Person("Ted", "Two", 'M');
  int32_t niece = family.Person("Nora", "Two", 'F');
  int32_t grandfather = family.Person("Theo", "Two", 'M');
  int32_t uncle = family.Person("Uwe", "Two", 'M');
  int32_t cousin = family.Person("Cosmo", "Two", 'M');
  family.Marry(father, mother, {me, brother});
  family.Marry(brother, 0, {niece});
  family.Marry(grandfather, 0, {father, uncle});
  family.Marry(uncle, 0, {cousin});
  family.Marry(cousin, niece);
  Write(family);
  ExpectReport(me, "two_ways");
}

// The parents' marriage has a wife but no husband: the mother and her later family are listed.
TEST_F(ReportDriverTest, MotherWithoutFather) {
  FamilyBuilder family;
  int32_t me = family.Person("Mona", "Single", 'F');
  int32_t mother = family.Person("Martha", "Single", 'F');
  int32_t step_father = family.Person("Milo", "Later", 'M');
  int32_t half_brother = family.Person("Max", "Later", 'M');
  int32_t stranger = family.Person("Stella", "Nobody", 'F');
  int32_t parents = family.Marry(0, mother, {me});
  family.Marry(step_father, mother, {half_brother});
  int32_t unrelated = family.Marry(0, stranger);
  PafRecords records = family.Records();
  records.marriages[parents].HusbandNextMarriage = unrelated;
  Write(records);
  ExpectReport(me, "mother_without_father");
}

// Three generations down, each with step-children, and a great-grandchild's wife who would be
// listed in generation 4. A key while generation 3 prints lets it finish and stops the report.
TEST_F(ReportDriverTest, AKeyDuringGenerationThreeStopsAtGenerationFour) {
  FamilyBuilder family;
  int32_t me = family.Person("Peter", "Patriarch", 'M');
  int32_t wife = family.Person("Pamela", "Patriarch", 'F');
  int32_t father = family.Person("Paul", "Patriarch", 'M');
  int32_t son = family.Person("Quentin", "Patriarch", 'M');
  int32_t son_wife = family.Person("Queenie", "Wed", 'F');
  int32_t grandson = family.Person("Roger", "Patriarch", 'M');
  int32_t grandson_wife = family.Person("Rita", "Wed", 'F');
  int32_t grandson_wife_husband = family.Person("Ralph", "Earlier", 'M');
  int32_t step_great_grandchild = family.Person("Rosa", "Earlier", 'F');
  int32_t great_grandson = family.Person("Stan", "Patriarch", 'M');
  int32_t great_grandson_wife = family.Person("Stella", "Wed", 'F');
  family.Marry(father, 0, {me});
  family.Marry(me, wife, {son});
  family.Marry(son, son_wife, {grandson});
  family.Marry(grandson_wife_husband, grandson_wife, {step_great_grandchild});
  family.Marry(grandson, grandson_wife, {great_grandson});
  family.Marry(great_grandson, great_grandson_wife);
  Write(family);
  KeyOnceShown presenter("Great GrandChildren");
  const PresenterScope installed(presenter);
  ExpectReport(me, "stop_in_generation_3");
  EXPECT_TRUE(presenter.Delivered());
  EXPECT_EQ(RowText(25), std::string(24, ' ') + "Report stopped." + std::string(41, ' '));
  EXPECT_EQ(CellAt(25, 25).fg, kMessageFg);
}

// A key pressed while a section prints is taken at the next stop test: in the ancestor walk
// before the sibling groups, and before each level of nieces and nephews. What was printed up
// to there stays; nothing after it, and no index.
TEST_F(ReportDriverTest, AKeyIsTakenAtTheNextStopTestOfTheAncestorWalk) {
  FamilyBuilder family;
  int32_t me = family.Person("Mia", "Stop", 'F');
  int32_t father = family.Person("Fred", "Stop", 'M');
  int32_t mother = family.Person("Fern", "Stop", 'F');
  int32_t step_mother = family.Person("Sue", "Later", 'F');
  int32_t brother = family.Person("Ben", "Stop", 'M');
  int32_t brother_wife = family.Person("Bea", "Wed", 'F');
  int32_t niece = family.Person("Nell", "Stop", 'F');
  int32_t niece_husband = family.Person("Ned", "Wed", 'M');
  int32_t grand_niece = family.Person("Gwen", "Wed", 'F');
  int32_t half_brother = family.Person("Hal", "Stop", 'M');
  int32_t grandfather = family.Person("Gus", "Stop", 'M');
  family.Marry(father, mother, {me, brother});
  family.Marry(father, step_mother, {half_brother});
  family.Marry(brother, brother_wife, {niece});
  family.Marry(niece_husband, niece, {grand_niece});
  family.Marry(grandfather, 0, {father});
  Write(family);
  struct Case {
    const char* key_when_shown;
    const char* last_section;
    const char* first_missing;
  };
  const Case cases[] = {
      {"Parents", "Step-Parents", "Siblings"},
      {"Siblings", "Half-Siblings", "Nieces and Nephews"},
      {"Nieces and Nephews", "Nieces and Nephews by marriage", "Grand Nieces and Nephews"},
      {"Grand Nieces and Nephews", "Grand Nieces and Nephews", "GrandParents"},
  };
  for (const Case& c : cases) {
    KeyOnceShown presenter(c.key_when_shown);
    const PresenterScope installed(presenter);
    dir_.Write("PRINT.DAT", "");
    ASSERT_EQ(Report(me), ReportEnd::Made) << c.key_when_shown;
    const std::string report = dir_.Read("PRINT.DAT");
    EXPECT_TRUE(presenter.Delivered()) << c.key_when_shown;
    const size_t count_line = report.rfind("There are ");
    ASSERT_NE(count_line, std::string::npos) << c.key_when_shown;
    EXPECT_EQ(report.substr(report.find(' ', count_line + 10) + 1),
              std::string(c.last_section) + "\r\n")
        << "key at " << c.key_when_shown << ":\n" << report;
    EXPECT_EQ(report.find(std::string(c.first_missing) + "\r\n"), std::string::npos)
        << "key at " << c.key_when_shown;
    ExpectNoReportFilesLeft();
  }
}

TEST_F(ReportDriverTest, ALongNameHeadingStartsInColumnOne) {
  FamilyBuilder family;
  int32_t me = family.Person("Bartholomew", "Wolfeschlegelst", 'M');
  family.person(me).given2 = "Maximilian";
  family.person(me).given3 = "Christopherson";
  family.person(me).title = "Junior";
  int32_t son = family.Person("Bartholomew", "Wolfeschlegelst", 'M');
  family.Marry(me, 0, {son});
  Write(family);
  ExpectReport(me, "long_name_heading");
}

TEST_F(ReportDriverTest, ADeletedStartingIndividualGetsAMessageAndNoReport) {
  FamilyBuilder family;
  int32_t gone = family.Person("Gone", "Away", 'D');
  int32_t child = family.Person("Left", "Away", 'M');
  family.Marry(gone, 0, {child});
  Write(family);
  KeyWhenWaitedFor user;
  const PresenterScope installed(user);
  ASSERT_EQ(Report(gone), ReportEnd::Made);
  EXPECT_EQ(user.Waits(), 1);
  EXPECT_EQ(user.MessageRow(), "Individual record is deleted.  Hit <Enter>" + std::string(38, ' '));
  EXPECT_EQ(user.MessageColours(), std::make_pair(14, 4));
  EXPECT_EQ(RowText(23), std::string(80, ' '));
  EXPECT_FALSE(dir_.Exists("PRINT.DAT"));
  ExpectNoReportFilesLeft();

  // On paper the report still ends as every report does: compressed print off, page out.
  SetPrinterName(dir_.path() + "/printer.out");
  settings_.Destination = kToPrinter;
  settings_.Compressed = -1;
  ASSERT_EQ(Report(gone), ReportEnd::Made);
  SetPrinterName("");
  EXPECT_EQ(user.Waits(), 2);
  EXPECT_EQ(dir_.Read("printer.out"), "\x12\f\r\n");
  ExpectNoReportFilesLeft();
}

// Files left by a run that was killed are not read: KR.IDX would bring its names along.
TEST_F(ReportDriverTest, FilesLeftByAnEarlierRunAreRemovedFirst) {
  FamilyBuilder family;
  family.Person("Hermit", "Alone", 'M', "1900", "1980");
  Write(family);
  for (std::string_view name : kReportFileNames)
    dir_.Write(std::string(name), "STALE, Old - s\r\n");
  ExpectReport(1, "no_relatives");
}

TEST_F(ReportDriverTest, TheScreenShowsTheHeadingAndHowToStop) {
  FamilyBuilder family;
  family.Person("Hermit", "Alone", 'M', "1900", "1980");
  Write(family);
  settings_.Destination = kToScreen;
  // Typed before the report began, as the Enter after a "Y": not the key that stops it.
  presenter_.Key(kKeyEnter);
  ASSERT_EQ(Report(1), ReportEnd::Made);
  EXPECT_TRUE(presenter_.ScriptEmpty());
  const std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(lines[0], std::string(19, ' ') + "Relatives of Hermit ALONE (1)  03-09-2024");
  EXPECT_EQ(lines[24], std::string(24, ' ') + "Hit any key to quit");
  ExpectNoReportFilesLeft();
}

TEST_F(ReportDriverTest, ThePrinterHeadingSitsBelowTheTopMarginAfterTheLeftMargin) {
  FamilyBuilder family;
  family.Person("Hermit", "Alone", 'M');
  Write(family);
  const std::string printer = dir_.path() + "/printer.out";
  SetPrinterName(printer);
  settings_.Destination = kToPrinter;
  settings_.TopMargin = 2;
  settings_.LeftMargin = 3;
  settings_.Compressed = -1;
  ASSERT_EQ(Report(1), ReportEnd::Made);
  SetPrinterName("");
  const std::string heading = std::string(19, ' ') + "Relatives of Hermit ALONE (1)  03-09-2024";
  EXPECT_EQ(dir_.Read("printer.out"),
            std::string("\x0f") +                  // compress on, once, with no line end
                "\r\n\r\n   " + heading + "\r\n" +  // top margin, left margin, heading
                "\x12\f\r\n\r\n" +              // compress off, the index's new page
                "   ALONE, Hermit - INDEX BASED ON THIS INDIVIDUAL<<<\r\n" + "\f\r\n");
}

// A report file that fills up (here the file size limit) in mid-report: the report fails and the
// file holds what it held before it, with no new file of the report left beside it.
TEST_F(ReportDriverTest, AReportThatFailsInMidFileLeavesTheReportFileAsItWas) {
  FamilyBuilder family;
  const int32_t me = family.Person("Ann", "Full", 'F');
  std::vector<int32_t> children;
  for (int c = 0; c < 20; ++c) children.push_back(family.Person("Child", "Full", 'M'));
  family.Marry(family.Person("Bob", "Full", 'M'), me, children);
  Write(family);
  const std::string earlier = "earlier report\r\n";
  dir_.Write("PRINT.DAT", earlier);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{600, 600};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
    _exit(Report(me) == ReportEnd::Failed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir_.Read("PRINT.DAT"), earlier);
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
  }
  // A report that succeeds adds to the file, and a link planted at its name is replaced.
  dir_.Write("victim", "kept");
  std::filesystem::remove(dir_.path() + "/PRINT.DAT");
  std::filesystem::create_symlink(dir_.path() + "/victim", dir_.path() + "/PRINT.DAT");
  ASSERT_EQ(Report(me), ReportEnd::Made);
  EXPECT_EQ(dir_.Read("victim"), "kept");
  EXPECT_NE(dir_.Read("PRINT.DAT").find("Index of Names"), std::string::npos);
  ASSERT_EQ(Report(me), ReportEnd::Made);
  EXPECT_EQ(test::Count(dir_.Read("PRINT.DAT"), "Index of Names"), 2u);
}

TEST_F(ReportDriverTest, WorkFilesThatCannotBeCreatedEndTheReportCleanly) {
  FamilyBuilder family;
  int32_t me = family.Person("Ann", "Fail", 'F');
  int32_t husband = family.Person("Bob", "Fail", 'M');
  int32_t child = family.Person("Cid", "Fail", 'M');
  family.Marry(husband, me, {child});
  Write(family);
  const std::string paf_before =
      dir_.Read("INDIV2.DAT") + dir_.Read("MARR2.DAT") + dir_.Read("NAME2.DAT");
  for (const char* refused : {"SPOUSE.DAT", "CHILDREN.DAT", "PARENTS.DAT", "KR.IDX"}) {
    dir_.Write("PRINT.DAT", "earlier\r\n");
    {
      const test::RefusedFileCalls unwritable([refused](FileCall op, const std::string& path) {
        return (op == FileCall::Create || op == FileCall::Append || op == FileCall::Rename) &&
               path.ends_with(refused);
      });
      EXPECT_EQ(Report(me), ReportEnd::Failed) << refused;
    }
    EXPECT_NE(RowText(25).find("cannot be written"), std::string::npos) << refused;
    // Nothing of the failed report is added to the report file.
    EXPECT_EQ(dir_.Read("PRINT.DAT"), "earlier\r\n") << refused;
    ExpectNoReportFilesLeft();
  }
  EXPECT_EQ(dir_.Read("INDIV2.DAT") + dir_.Read("MARR2.DAT") + dir_.Read("NAME2.DAT"), paf_before);
}

// The report reads one state of the database: a file that another program cuts short (also
// within its last page, which a reader of the file in place would never notice), copies another
// file over or replaces in mid-report fails the report, which names it, instead of listing
// people without names or from two databases.
TEST_F(ReportDriverTest, ADatabaseFileChangedDuringTheReportFailsIt) {
  FamilyBuilder family;
  int32_t me = family.Person("Cora", "Cut", 'F');
  int32_t husband = family.Person("Carl", "Cut", 'M');
  int32_t child = family.Person("Cyd", "Cut", 'M');
  int32_t grandchild = family.Person("Cal", "Cut", 'F');
  family.Marry(husband, me, {child});
  family.Marry(child, 0, {grandchild});
  FamilyBuilder other = family;
  other.person(husband).given1 = "Dirk";
  test::TempDirectory other_dir;
  ASSERT_TRUE(other.Write(other_dir.path()));
  using Change = void (*)(const std::string& path, const std::string& other_path);
  const struct {
    const char* file;
    const char* what;
    Change change;
  } cases[] = {
      {"INDIV2.DAT", "emptied",
       [](const std::string& path, const std::string&) { ::truncate(path.c_str(), 0); }},
      {"NAME2.DAT", "cut short by a byte",
       [](const std::string& path, const std::string&) {
         ::truncate(path.c_str(), static_cast<off_t>(fs::file_size(path) - 1));
       }},
      {"NAME2.DAT", "another of the same size copied over it",
       [](const std::string& path, const std::string& other_path) {
         fs::copy_file(other_path, path, fs::copy_options::overwrite_existing);
       }},
      {"MARR2.DAT", "replaced by another file",
       [](const std::string& path, const std::string& other_path) {
         fs::copy_file(other_path, path + ".new");
         fs::rename(path + ".new", path);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.what);
    Write(family);
    // Written long ago, so that a change now shows in the modification time whatever its size.
    for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}) {
      fs::last_write_time(dir_.path() + "/" + name,
                          fs::file_time_type::clock::now() - std::chrono::hours(24));
    }
    ASSERT_EQ(fs::file_size(dir_.path() + "/NAME2.DAT"),
              fs::file_size(other_dir.path() + "/NAME2.DAT"));
    const std::string path = dir_.path() + "/" + c.file;
    const std::string other_path = other_dir.path() + "/" + c.file;
    {
      const test::RefusedFileCalls changing([&](FileCall op, const std::string& created) {
        if (op == FileCall::Create && created.ends_with("CHILDREN.DAT")) c.change(path, other_path);
        return false;
      });
      EXPECT_EQ(Report(me), ReportEnd::Failed);
    }
    // On the bottom row, clear of the report's lines.
    EXPECT_NE(RowText(25).find(std::string(c.file) + " changed during the report; the report ends."),
              std::string::npos)
        << RowText(25);
    EXPECT_EQ(RowText(23).find("changed"), std::string::npos) << RowText(23);
    ExpectNoReportFilesLeft();
  }
}

// A family in which every work file the walk reads back holds somebody: spouses and
// grandchildren, parents with a step-mother and a half-brother, a sister with a husband and a
// daughter, an aunt with a husband and a son. Returns the starting RIN.
int32_t WriteEveryWorkFileFamily(FamilyBuilder& family) {
  const int32_t me = family.Person("Mia", "Walk", 'F');
  const int32_t husband = family.Person("Hal", "Walk", 'M');
  const int32_t son = family.Person("Cal", "Walk", 'M');
  const int32_t grandchild = family.Person("Gus", "Walk", 'M');
  family.Marry(husband, me, {son});
  family.Marry(son, family.Person("Wen", "Wife", 'F'), {grandchild});
  const int32_t father = family.Person("Pat", "Walk", 'M');
  const int32_t mother = family.Person("Meg", "Walk", 'F');
  const int32_t sister = family.Person("Sis", "Walk", 'F');
  family.Marry(father, mother, {me, sister});
  family.Marry(father, family.Person("Sue", "Step", 'F'), {family.Person("Hank", "Walk", 'M')});
  family.Marry(family.Person("Sam", "Sister", 'M'), sister, {family.Person("Nia", "Sister", 'F')});
  const int32_t aunt = family.Person("Ada", "Walk", 'F');
  family.Marry(family.Person("Gil", "Walk", 'M'), family.Person("Gwen", "Walk", 'F'),
               {father, aunt});
  family.Marry(family.Person("Abe", "Aunt", 'M'), aunt, {family.Person("Coy", "Aunt", 'M')});
  return me;
}

// The report knows what it wrote into each work file: one that another program cuts short,
// empties or replaces before the report reads it back fails the report, which names it,
// instead of listing the wrong people with success.
TEST_F(ReportDriverTest, AWorkFileChangedBeforeItIsReadBackFailsTheReport) {
  FamilyBuilder family;
  const int32_t me = WriteEveryWorkFileFamily(family);
  Write(family);
  ASSERT_EQ(Report(me), ReportEnd::Made);
  const std::string whole = dir_.Read("PRINT.DAT");
  for (const char* name : {"Gus", "Sue", "Hank", "Sam", "Nia", "Abe", "Coy"}) {
    ASSERT_NE(whole.find(name), std::string::npos) << name << " is not in the report";
  }
  dir_.Write("OTHER.TXT", " 2 \r\n 3 \r\n");
  using Change = void (*)(const std::string& path, const std::string& other);
  const std::pair<const char*, Change> changes[] = {
      {"cut short", [](const std::string& path, const std::string&) {
         ::truncate(path.c_str(), static_cast<off_t>(fs::file_size(path) / 2));
       }},
      {"emptied", [](const std::string& path, const std::string&) { ::truncate(path.c_str(), 0); }},
      {"a hard link of another file",
       [](const std::string& path, const std::string& other) {
         ::unlink(path.c_str());
         ::link(other.c_str(), path.c_str());
       }},
      {"other numbers of the same length",
       [](const std::string& path, const std::string&) {
         std::string bytes;
         {
           std::ifstream in(path, std::ios::binary);
           bytes.assign(std::istreambuf_iterator<char>(in), {});
         }
         for (char& c : bytes) {
           if (c >= '0' && c <= '9') c = c == '9' ? '1' : static_cast<char>(c + 1);
         }
         std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
       }},
  };
  for (const char* name : {"PARENTS.DAT", "CHILDREN.DAT", "SPOUSE.DAT", "HALF.DAT", "AUNTS.DAT",
                           "COUSINS.DAT", "OTHER.DAT", "KR.IDX"}) {
    for (const auto& [what, change] : changes) {
      SCOPED_TRACE(std::string(name) + " " + what);
      bool changed = false;
      dir_.Write("PRINT.DAT", "");
      {
        const test::RefusedFileCalls changing(
            [&, name = std::string(name), change = change](FileCall op, const std::string& path) {
              std::error_code error;
              if (!changed && op == FileCall::OpenRead && path.ends_with("/" + name) &&
                  fs::file_size(path, error) > 0) {
                changed = true;
                change(path, dir_.path() + "/OTHER.TXT");
              }
              return false;
            });
        EXPECT_EQ(Report(me), ReportEnd::Failed);
      }
      EXPECT_TRUE(changed) << "the walk never read it back with somebody in it";
      // An index with fewer lines than people listed says so in words of its own.
      const bool shorter_index = std::string(name) == "KR.IDX" &&
                                 std::string(what) != "other numbers of the same length";
      EXPECT_NE(RowText(25).find(std::string(name) + (shorter_index ? " was cut short in "
                                                                    : " changed during the report")),
                std::string::npos)
          << RowText(25);
      EXPECT_EQ(dir_.Read("PRINT.DAT").find("Index of Names"), std::string::npos);
      ExpectNoReportFilesLeft();
    }
  }
}

TEST_F(ReportDriverTest, ARinOutsideTheDatabaseIsRefused) {
  FamilyBuilder family;
  family.Person("Hermit", "Alone", 'M');
  Write(family);
  EXPECT_EQ(Report(0), ReportEnd::RinOutOfRange);
  EXPECT_EQ(Report(2), ReportEnd::RinOutOfRange);
  EXPECT_EQ(Report(-5), ReportEnd::RinOutOfRange);
  EXPECT_FALSE(dir_.Exists("PRINT.DAT"));
}

// Past the fiftieth generation and past the word tables the titles go on in words; the walk
// goes on to the end.
TEST_F(ReportDriverTest, GenerationsPastEightyStillGetTitles) {
  FamilyBuilder family;
  int32_t parent = family.Person("G0", "Line", 'M');
  for (int generation = 1; generation <= 82; ++generation) {
    int32_t child = family.Person("G" + std::to_string(generation), "Line", 'M');
    family.Marry(parent, 0, {child});
    parent = child;
  }
  Write(family);
  ASSERT_EQ(Report(1), ReportEnd::Made);
  const std::string report = dir_.Read("PRINT.DAT");
  for (const char* line :
       {"There are 1 Forty-Ninth Great GrandChildren\r\n",
        "    53.  G52 LINE\r\n\r\nThere are 1 Fiftieth Great GrandChildren\r\n",
        "There are 1 Seventy-Ninth Great GrandChildren\r\n",
        "There are 1 Eightieth Great GrandChildren\r\n", "LINE, G52 - 50ggs\r\n",
        "LINE, G82 - 80ggs\r\n"}) {
    EXPECT_NE(report.find(line), std::string::npos) << line;
  }
  ExpectNoReportFilesLeft();
}

// Another program may change the database while the menus wait: the report reads the files as
// they are when it starts, not as the shell opened them.
TEST_F(ReportDriverTest, AReportReadsTheDatabaseAsItIsWhenTheReportStarts) {
  FamilyBuilder family;
  int32_t me = family.Person("Rhoda", "Early", 'F');
  int32_t son = family.Person("Rex", "Early", 'M');
  family.Marry(0, me, {son});
  Write(family);
  family.person(son).given1 = "Roland";
  ASSERT_TRUE(family.Write(dir_.path()));
  ASSERT_EQ(Report(me), ReportEnd::Made);
  const std::string report = dir_.Read("PRINT.DAT");
  EXPECT_NE(report.find("Roland EARLY"), std::string::npos) << report;
  EXPECT_EQ(report.find("Rex"), std::string::npos) << report;

  // Replaced by a larger database (an import) after the shell opened it: the report walks the
  // new one to its own counts, not to the old one's.
  const int32_t wife = family.Person("Wilma", "Later", 'F');
  const int32_t grandson = family.Person("Gil", "Early", 'M');
  family.Marry(son, wife, {grandson});
  ASSERT_TRUE(family.Write(dir_.path()));
  ASSERT_EQ(Report(me), ReportEnd::Made);
  const std::string larger = dir_.Read("PRINT.DAT");
  EXPECT_NE(larger.find("Wilma LATER"), std::string::npos) << larger;
  EXPECT_NE(larger.find("Gil EARLY"), std::string::npos) << larger;
}

// A count past what 16-bit references can reach comes from a damaged header; the report runs
// on what the file holds.
TEST_F(ReportDriverTest, AHeaderClaimingBillionsOfIndividualsIsNotBelieved) {
  FamilyBuilder family;
  int32_t me = family.Person("Huge", "Header", 'F');
  int32_t son = family.Person("Small", "Header", 'M');
  family.Marry(0, me, {son});
  Write(family);
  std::string individuals = dir_.Read("INDIV2.DAT");
  individuals.replace(1, 10, "2000000000");
  dir_.Write("INDIV2.DAT", individuals);
  ReopenDatabase(database_);
  settings_.IndividualCount = ReadRecordCount(database_, "INDIV2.DAT");
  ASSERT_EQ(settings_.IndividualCount, 2000000000);
  EXPECT_EQ(Report(40000), ReportEnd::RinOutOfRange);
  ASSERT_EQ(Report(me), ReportEnd::Made);
  EXPECT_NE(dir_.Read("PRINT.DAT").find("     2.  Small HEADER"), std::string::npos);
  ExpectNoReportFilesLeft();
}

// Ctrl-C or SIGTERM ends the report at its next stop test, through the common end of a report.
TEST_F(ReportDriverTest, AnInterruptEndsTheReportWithoutLeavingFiles) {
  FamilyBuilder family;
  int32_t me = family.Person("Ivan", "Interrupt", 'M');
  int32_t son = family.Person("Igor", "Interrupt", 'M');
  family.Marry(me, 0, {son});
  Write(family);
  EXPECT_EXIT(
      {
        InstallInterruptHandlers();
        std::raise(SIGINT);
        const ReportEnd result = Report(me);
        const std::string report = dir_.Read("PRINT.DAT");
        bool left = false;
        for (std::string_view name : kReportFileNames)
          left = left || dir_.Exists(std::string(name));
        std::exit(result == ReportEnd::Made && report.find("Igor") == std::string::npos && !left ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kr
