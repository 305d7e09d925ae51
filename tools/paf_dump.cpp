// Prints the records of a PAF database as the readers decode them, and points out what would
// trip a report: references outside 1 to the record count, records the file does not hold, and
// chains of marriages or children that run back on themselves.
//   paf_dump DIR                      the counts and every individual
//   paf_dump DIR --marriages          every marriage
//   paf_dump DIR --names              every name record with its links
//   paf_dump DIR --first 10 --last 20 a range only
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "family/paf_family.h"
#include "family/person_names.h"
#include "paf/database_readers.h"
#include "paf/date_fields.h"
#include "paf/paf_database.h"

namespace {

// Opens a database, works out how many records each file claims and holds, then prints a range of
// individuals, marriages or names. The Database struct is filled once in main and passed read-only
// to the dump functions. They format each link through Reference or NameOf, which mark bad numbers
// instead of following them. The two chain walks stop at a repeated record, so damaged links
// cannot make the dump run forever.
struct Database {
  kr::PafDatabase files;
  // The counts come from the files through ReadRecordCount and set the valid range for references.
  int32_t individuals = 0;
  int32_t marriages = 0;
  // The held numbers come from the file sizes, so they can differ from the counts when a file is
  // short or has spare records.
  int32_t individuals_held = 0;
  int32_t marriages_held = 0;
  int32_t names_held = 0;
};

const char* PastTheEnd(int32_t number, int32_t held) {
  return number > held ? " (past the end of the file: read as empty)" : "";
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Zero means no link and is not an error. With a count of 9, 9 prints plainly and 10 prints as "10
// (OUT OF RANGE)".
std::string Reference(int32_t value, int32_t count) {
  if (value == 0) return "0";
  return value >= 1 && value <= count ? std::to_string(value)
                                      : fmt::format("{} (OUT OF RANGE)", value);
}

// The range is checked before ReadName is called, so a bad number is never looked up. The limit is
// the number of records in the file, since no count is read for names.
std::string NameOf(const Database& db, int32_t number) {
  if (number == 0) return "0";
  std::string text = number >= 1 && number <= db.names_held
                         ? Quoted(kr::ReadName(db.files, number))
                         : "(OUT OF RANGE)";
  return fmt::format("{} {}", number, text);
}

// All-zero bytes print as "-". Otherwise the raw bytes follow the year, so a date that yields no
// year can still be examined.
std::string DateOf(const kr::DateField& date) {
  if (date == kr::DateField{}) return "-";
  std::string year = kr::DateYearText(date);
  return fmt::format("{} [{:02X} {:02X} {:02X} {:02X}]", year.empty() ? "no year" : year, date[0],
                     date[1], date[2], date[3]);
}

// All four levels are printed, unused ones as 0, so the position of each place stays visible.
std::string PlacesOf(const Database& db, const std::array<int32_t, 4>& places) {
  std::string text;
  for (int32_t place : places) text += (text.empty() ? "" : ", ") + NameOf(db, place);
  return text;
}

// The own marriages of an individual, as the family expansion walks them.
std::string MarriageChain(const Database& db, const kr::IndividualRecord& person) {
  // Links 3, 5, 3 give "3 5 LOOPS BACK TO 3". A link of 0 or one outside the count ends the walk
  // without a remark.
  std::string chain;
  std::set<int32_t> seen;
  for (int32_t m = person.FirstMarriage; m >= 1 && m <= db.marriages;) {
    if (!seen.insert(m).second) return chain + " LOOPS BACK TO " + std::to_string(m);
    chain += (chain.empty() ? "" : " ") + std::to_string(m);
    kr::MarriageRecord marriage = kr::ReadMarriage(db.files, m);
    // Each marriage carries one next link per spouse, and the person's sex picks which to follow.
    // Any value other than 'M' takes the wife's link.
    m = person.Sex == 'M' ? marriage.HusbandNextMarriage : marriage.WifeNextMarriage;
  }
  return chain.empty() ? "-" : chain;
}

void DumpIndividual(const Database& db, int32_t rin) {
  kr::IndividualRecord person;
  kr::ReadIndividual(db.files, rin, person);
  fmt::print("RIN {}{}{}: {}\n", rin, kr::IsDeleted(person) ? " (deleted)" : "",
             PastTheEnd(rin, db.individuals_held), Quoted(kr::IndexName(kr::PafNames(db.files, person))));
  fmt::print("  Surname {}  Given {} / {} / {}  Title {}  Sex '{}'\n", NameOf(db, person.Surname),
             NameOf(db, person.Given1), NameOf(db, person.Given2), NameOf(db, person.Given3),
             NameOf(db, person.Title), person.Sex);
  const std::array<
      std::pair<const char*, std::pair<const kr::DateField*, const std::array<int32_t, 4>*>>, 4>
      events = {{{"Birth", {&person.BirthDate, &person.BirthPlace}},
                 {"Christening", {&person.ChristeningDate, &person.ChristeningPlace}},
                 {"Death", {&person.DeathDate, &person.DeathPlace}},
                 {"Burial", {&person.BurialDate, &person.BurialPlace}}}};
  for (const auto& [label, event] : events) {
    if (*event.first == kr::DateField{} && *event.second == std::array<int32_t, 4>{}) continue;
    bool placed = *event.second != std::array<int32_t, 4>{};
    fmt::print("  {} {}{}{}\n", label, DateOf(*event.first), placed ? "  at " : "",
               placed ? PlacesOf(db, *event.second) : "");
  }
  fmt::print("  NextSibling {}  FirstMarriage {}  ParentsMarriage {}  IdText {}\n",
             Reference(person.NextSibling, db.individuals),
             Reference(person.FirstMarriage, db.marriages),
             Reference(person.ParentsMarriage, db.marriages),
             Quoted(std::string(person.IdText.begin(), person.IdText.end())));
  fmt::print("  own marriages: {}\n", MarriageChain(db, person));
}

void DumpMarriage(const Database& db, int32_t number) {
  kr::MarriageRecord marriage = kr::ReadMarriage(db.files, number);
  fmt::print("Marriage {}{}: Husband {}  Wife {}  FirstChild {}  HusbandNext {}  WifeNext {}\n",
             number, PastTheEnd(number, db.marriages_held),
             Reference(marriage.Husband, db.individuals), Reference(marriage.Wife, db.individuals),
             Reference(marriage.FirstChild, db.individuals),
             Reference(marriage.HusbandNextMarriage, db.marriages),
             Reference(marriage.WifeNextMarriage, db.marriages));
  std::string children;
  std::set<int32_t> seen;
  // Children form a linked list: the marriage gives the first, and each child's own record gives
  // the next through NextSibling. Every step therefore reads another individual. First child 4
  // with links 4 to 6 and 6 to 4 prints "4 6 LOOPS BACK TO 4".
  for (int32_t child = marriage.FirstChild; child >= 1 && child <= db.individuals;) {
    if (!seen.insert(child).second) {
      children += " LOOPS BACK TO " + std::to_string(child);
      break;
    }
    children += (children.empty() ? "" : " ") + std::to_string(child);
    kr::IndividualRecord record;
    kr::ReadIndividual(db.files, child, record);
    child = record.NextSibling;
  }
  fmt::print("  children: {}\n", children.empty() ? "-" : children);
}

// Both links are numbers of other name records, so they are checked against names_held.
void DumpName(const Database& db, int32_t number) {
  kr::NameRecord name = kr::ReadNameRecord(db.files, number);
  fmt::print("Name {}: {}  LeftLink {}  RightLink {}\n", number, Quoted(name.Text),
             Reference(name.LeftLink, db.names_held), Reference(name.RightLink, db.names_held));
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Prints the records of a PAF 2.1 database as the readers decode them"};
  std::string host_directory;
  bool marriages = false;
  bool names = false;
  int32_t first = 1;
  // Zero stands for "not given" and is replaced by the count later, so an explicit --last 0 also
  // runs to the end.
  int32_t last = 0;
  app.add_option("directory", host_directory, "the database directory")->required();
  app.add_flag("--marriages", marriages, "dump MARR2.DAT instead of INDIV2.DAT");
  app.add_flag("--names", names, "dump NAME2.DAT instead of INDIV2.DAT");
  app.add_option("--first", first, "the first record number");
  app.add_option("--last", last, "the last record number (default: the count)");
  CLI11_PARSE(app, argc, argv);

  Database db;
  db.files = kr::OpenDatabase(host_directory + (host_directory.ends_with('/') ? "" : "/"));
  db.individuals = kr::ReadRecordCount(db.files, "INDIV2.DAT");
  db.marriages = kr::ReadRecordCount(db.files, "MARR2.DAT");
  // Finds the highest record number a file has room for. The first record-sized slot is not
  // counted: 920 bytes at 92 each make 10 slots, so the result is 9.
  auto held = [&](const char* name, int record_size) -> int32_t {
    std::error_code error;
    auto size = std::filesystem::file_size(host_directory + "/" + name, error);
    if (error) {
      fmt::print("{}: cannot be read ({})\n", name, error.message());
      return 0;
    }
    // A ragged size is reported but does not stop the dump; the division below ignores the
    // leftover bytes.
    if (size % record_size != 0) {
      fmt::print("{}: {} bytes, not a whole number of {}-byte records\n", name, size, record_size);
    }
    // The size is unsigned, so without this test a file shorter than one record would wrap around
    // when 1 is subtracted.
    return size < static_cast<uintmax_t>(record_size)
               ? 0
               : static_cast<int32_t>(size / record_size - 1);
  };
  // These sizes must match the record layouts on disk, or every held number and past-the-end mark
  // will be wrong.
  db.individuals_held = held("INDIV2.DAT", 92);
  db.marriages_held = held("MARR2.DAT", 28);
  db.names_held = held("NAME2.DAT", 21);
  fmt::print(
      "INDIV2.DAT count {} (file holds {}), MARR2.DAT count {} (file holds {}), "
      "NAME2.DAT holds {}\n",
      db.individuals, db.individuals_held, db.marriages, db.marriages_held, db.names_held);

  // When both flags are given, --names wins, here and in the loop below.
  const int32_t count = names ? db.names_held : marriages ? db.marriages : db.individuals;
  if (last == 0) last = count;
  // The start is raised to 1, but the end is not capped. A --last beyond the count still prints,
  // and individuals and marriages beyond the file are marked by PastTheEnd.
  for (int32_t n = std::max(first, 1); n <= last; ++n) {
    if (names) {
      DumpName(db, n);
    } else if (marriages) {
      DumpMarriage(db, n);
    } else {
      DumpIndividual(db, n);
    }
  }
  return 0;
}
