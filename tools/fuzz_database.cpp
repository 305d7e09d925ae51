// Builds databases with the PAF writer, damages them, and runs the whole relatives report and
// the individual search over each, one case per child process under a time limit; in one case
// in three a work file or a database file is changed while a report runs. A crash, a hang, a
// sanitizer report, a work file left behind, a change to a PAF file or a report that succeeds
// over a file changed under it is a fault.
//   fuzz_database                          200 cases from seed 1, four at a time
//   fuzz_database --seeds 5000 --jobs 8    more cases
//   fuzz_database --minutes 10             as many cases as ten minutes allow
//   fuzz_database --seed 42 --keep DIR     one case, in this process, its database left in DIR
//   fuzz_database --gedcom ...             GEDCOM files instead: each is damaged, imported, and
//                                          the database made of it reported on and searched; the
//                                          file is also read as a tree, written back, and its
//                                          snapshot damaged and opened
// The same seed always builds the same damaged database, so a fault found once can be replayed.
#include <fmt/format.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>

#include "gedcom/import_directory.h"
#include "paf/database_readers.h"
#include "common/family_builder.h"
#include "common/refused_file_calls.h"
#include "common/screen_rows.h"
#include "paf/paf_writer.h"
#include "platform/presenter.h"
#include "platform/printer_stream.h"
#include "platform/text_screen.h"
#include "relations/report_driver.h"
#include "report/report_output.h"
#include "search/individual_search.h"
#include "settings/configuration_file.h"
#include "tree/gedcom_tree_source.h"
#include "tree/tree_export.h"
#include "tree/tree_reader.h"
#include "tree/tree_snapshot.h"

// A sanitizer report ends the child with a status of its own, so that it is told apart from the
// program ending itself with status 1.
extern "C" const char* __asan_default_options() { return "exitcode=86:detect_leaks=1"; }
extern "C" const char* __ubsan_default_options() { return "exitcode=86:print_stacktrace=1"; }

namespace {

// Must stay equal to the exitcode in the two option strings above, or Outcome reports a sanitizer
// stop as the program ending itself.
constexpr int kSanitizerStatus = 86;
// Returned by a child that found faults and has printed them. It has to differ from 0, from the
// sanitizer status and from the statuses the program ends itself with, because Outcome has nothing
// else to go by.
constexpr int kFaultStatus = 70;
constexpr uint16_t kEnter = 13;
constexpr uint16_t kTab = 9;
constexpr uint16_t kCtrlY = 25;
// Extended keys carry their scan code in the high byte and zero in the low byte, so they cannot be
// mistaken for a character.
constexpr uint16_t kF1 = 59 * 256;
constexpr uint16_t kF2 = 60 * 256;

namespace fs = std::filesystem;
using Rng = std::mt19937_64;

// A number from 0 to n - 1, or 0 without a draw when n is not positive, so empty counts may be
// passed. The remainder is taken from the engine directly because its sequence is fixed by the C++
// standard, while the results of the library's distributions are not. Adding, removing or moving a
// draw changes what the seeds after it build.
int Below(Rng& rng, int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<uint64_t>(n)); }
// True about once in n draws; with n of 1 or less it is true each time.
bool OneIn(Rng& rng, int n) { return Below(rng, n) == 0; }
// The list must not be empty: Below gives 0 for it, and element 0 would not exist. The result
// refers into the list and lives as long as the list does.
template <typename T>
const T& PickOf(Rng& rng, const std::vector<T>& items) {
  return items[Below(rng, static_cast<int>(items.size()))];
}


// Ordinary names among awkward ones: an empty one, one of 26 letters where a name record has room
// for 17, one that differs from another in case alone, bytes above 127, and blanks at both ends.
const std::vector<std::string> kSurnames = {
    "Smith", "Jones", "Ashworth", "Brown", "O'Neil", "Van der Berg", "MacDonald", "Li", "",
    "Abcdefghijklmnopqrstuvwxyz", "smith", "\x8e\x99\x9a\x81", "  Padded  "};
const std::vector<std::string> kGivenNames = {
    "John", "Mary", "Ann", "Thomas", "Elizabeth", "William", "Jane", "", "X",
    "Maximilianusfrederick", "Mary Ann", "jOHN"};
const std::vector<std::string> kPlaces = {"London", "Paris", "Lancashire", "England", "",
                                          "Salt Lake City", "A very long place name indeed"};
// Valid dates, dates with a part missing, and texts that have the form of a date but impossible
// numbers.
const std::vector<std::string> kDates = {"",        "12 JAN 1850", "ABT 1850", "BEF 0 1900",
                                         "1850",    "MAR 1850",    "31 DEC 9999", "0 0 0",
                                         "garbage", "1 FEB -5"};

kr::PersonPlan RandomPerson(Rng& rng) {
  kr::PersonPlan person;
  person.surname = PickOf(rng, kSurnames);
  person.given1 = PickOf(rng, kGivenNames);
  if (OneIn(rng, 3)) person.given2 = PickOf(rng, kGivenNames);
  if (OneIn(rng, 8)) person.given3 = PickOf(rng, kGivenNames);
  if (OneIn(rng, 10)) person.title = OneIn(rng, 2) ? "Jr." : "Sir";
  // Thirteen characters, picked evenly: M and F come up five times in thirteen each, and blank, D
  // and ? once each.
  static const std::string kSexes = "MMMMMFFFFF D?";
  person.sex = kSexes[Below(rng, static_cast<int>(kSexes.size()))];
  for (kr::EventPlan* event : {&person.birth, &person.christening, &person.death, &person.burial}) {
    // About half of the events stay empty, and a filled one gets each of its places with an even
    // chance.
    if (!OneIn(rng, 2)) continue;
    event->date = PickOf(rng, kDates);
    for (std::string& place : event->places) {
      if (OneIn(rng, 2)) place = PickOf(rng, kPlaces);
    }
  }
  if (OneIn(rng, 4)) person.id_text = fmt::format("ID{}", Below(rng, 1000000000));
  return person;
}

// A family of a random size: couples marry (some more than once, some with a spouse missing),
// and the people after them are their children, so that the report has generations to walk.
kr::PafDatabasePlan RandomFamily(Rng& rng) {
  kr::PafDatabasePlan plan;
  // Usually 1 to 60 people. One case in 15 has 200 to 2199 instead, and one in 40 has nobody; that
  // test comes last and overrides the others.
  int people = 1 + Below(rng, 60);
  if (OneIn(rng, 15)) people = 200 + Below(rng, 2000);
  if (OneIn(rng, 40)) people = 0;
  for (int n = 0; n < people; ++n) plan.individuals.push_back(RandomPerson(rng));
  int next_child = 1;
  // Ten people get 5 to 10 marriages. An empty database still gets up to two, whose spouses are 0
  // or the number 1 of a person who does not exist.
  const int marriages = people == 0 ? Below(rng, 3) : people / 2 + Below(rng, people / 2 + 1);
  for (int m = 0; m < marriages; ++m) {
    kr::MarriagePlan marriage;
    auto someone = [&] { return OneIn(rng, 8) ? 0 : 1 + Below(rng, std::max(people, 1)); };
    marriage.husband = someone();
    marriage.wife = someone();
    const int children = Below(rng, 6);
    for (int c = 0; c < children && people > 0; ++c) {
      // Moves one or two people on, wrapping at the end: with ten people, 4 leads to 5 or 6, and
      // 10 leads to 1 or 2. From 9 the step may reach 11, which the next line replaces with a
      // random number in range. After a wrap somebody can be the child of several marriages.
      next_child = next_child % people + 1 + Below(rng, 2);
      if (next_child > people) next_child = 1 + Below(rng, people);
      marriage.children.push_back(next_child);
    }
    plan.marriages.push_back(std::move(marriage));
  }
  return plan;
}


// A file changed by "another program" while a report runs: a work file just before the report
// reads it back for the at-th time, or a database file while the report creates its first
// CHILDREN.DAT. The report that meets it must fail; the rest of the case runs on what is there.
struct ChangeDuringReport {
  enum class Kind { CutShort, Emptied, HardLinkOfAnother, OtherDigits, DatabaseCutShort,
                    DatabaseRewritten, DatabaseReplaced };
  Kind kind = Kind::CutShort;
  std::string file;
  int at = 1;
};

struct Case {
  uint64_t seed = 0;
  std::string directory;  // host path
  std::vector<std::string> damage;
  std::string gedcom;  // the GEDCOM file a GEDCOM case imports first; empty for a PAF case
  std::optional<ChangeDuringReport> change;
};

// A reference to plant in a link field, where count is the highest valid number. With count 10 it
// is 11, 11 to 110, an end of the signed 16-bit range, -1, 0, any 16-bit number, or a valid number
// from 1 to 10 that probably belongs to the wrong record.
int32_t HostileReference(Rng& rng, int32_t count) {
  switch (Below(rng, 8)) {
    case 0: return count + 1;
    case 1: return count + 1 + Below(rng, 100);
    case 2: return 32767;
    case 3: return -1;
    case 4: return -32768;
    case 5: return 0;
    case 6: return static_cast<int32_t>(Below(rng, 65536)) - 32768;
    default: return 1 + Below(rng, std::max(count, 1));
  }
}

// Element 0 of the record lists stands for no record, so a list of 11 gives 1 to 10. The list
// needs at least one real record: for a size of 1 the result would lie past its end, which is why
// callers check the count first.
int32_t PickIndex(Rng& rng, size_t size) { return 1 + Below(rng, static_cast<int>(size) - 1); }

void DamageRecords(Rng& rng, kr::PafRecords& records, std::vector<std::string>& damage) {
  auto& people = records.individuals;
  auto& marriages = records.marriages;
  auto& names = records.names;
  const int32_t people_count = static_cast<int32_t>(people.size()) - 1;
  const int32_t marriage_count = static_cast<int32_t>(marriages.size()) - 1;
  const int32_t name_count = static_cast<int32_t>(names.size()) - 1;
  // Has to match the number of kinds tested below. A kind whose condition does not hold, such as a
  // name kind in a database without names, does nothing in its round.
  const int kinds = 14;
  // Counts down to 0 inclusive, so there are one to five rounds. They work on the same records,
  // and a later one may build on the damage of an earlier one.
  for (int round = Below(rng, 5); round >= 0; --round) {
    const int kind = Below(rng, kinds);
    if (people_count > 0 && kind == 0) {
      int32_t r = PickIndex(rng, people.size());
      people[r].NextSibling = r;
      damage.push_back(fmt::format("NextSibling of {} is itself", r));
    } else if (marriage_count > 0 && kind == 1) {
      // A child chain that runs back to its first child.
      int32_t m = PickIndex(rng, marriages.size());
      // Follows the siblings to the last child. The limit of 100 steps is needed because an
      // earlier round may already have closed this chain into a loop.
      int32_t first = marriages[m].FirstChild, last = first, steps = 0;
      while (last >= 1 && last <= people_count && people[last].NextSibling >= 1 &&
             people[last].NextSibling <= people_count && ++steps < 100) {
        last = people[last].NextSibling;
      }
      // A marriage whose first child is not a valid number has no chain to close; it is left as it
      // is and nothing is noted.
      if (first >= 1 && first <= people_count) {
        people[last].NextSibling = first;
        damage.push_back(fmt::format("children of marriage {} loop from {} to {}", m, last, first));
      }
    } else if (marriage_count > 0 && kind == 2) {
      // Whoever follows this spouse's marriages from here arrives at the same marriage again and
      // again.
      int32_t m = PickIndex(rng, marriages.size());
      (OneIn(rng, 2) ? marriages[m].HusbandNextMarriage : marriages[m].WifeNextMarriage) = m;
      damage.push_back(fmt::format("a next-marriage link of {} is itself", m));
    } else if (marriage_count > 1 && kind == 3) {
      // A ring of marriages through the next-marriage links of both sides.
      std::vector<int32_t> ring;
      // Two to five picks, which may repeat. Each gets the next one as its link and the last gets
      // the first: 3, 7, 5 becomes 3 to 7, 7 to 5 and 5 to 3.
      for (int n = 2 + Below(rng, 4); n > 0; --n) ring.push_back(PickIndex(rng, marriages.size()));
      for (size_t i = 0; i < ring.size(); ++i) {
        const int32_t next = ring[(i + 1) % ring.size()];
        marriages[ring[i]].HusbandNextMarriage = next;
        marriages[ring[i]].WifeNextMarriage = next;
      }
      // Makes the ring the first marriage of some individual, so that it can be reached from a
      // person.
      if (people_count > 0) people[PickIndex(rng, people.size())].FirstMarriage = ring[0];
      damage.push_back(fmt::format("marriages {} form a ring", fmt::join(ring, ",")));
    } else if (people_count > 0 && marriage_count > 0 && kind == 4) {
      // Somebody is the child of his or her own marriage: the ancestors loop.
      int32_t r = PickIndex(rng, people.size());
      // The person's own first marriage is used when its number is valid, otherwise any marriage.
      // The links are then set in both directions, so the loop is met whether a walk goes up to
      // the parents or down to the children.
      int32_t m = people[r].FirstMarriage;
      if (m < 1 || m > marriage_count) m = PickIndex(rng, marriages.size());
      people[r].ParentsMarriage = m;
      marriages[m].FirstChild = r;
      (OneIn(rng, 2) ? marriages[m].Husband : marriages[m].Wife) = r;
      damage.push_back(fmt::format("{} is a child of own marriage {}", r, m));
    } else if (people_count > 0 && kind == 5) {
      int32_t r = PickIndex(rng, people.size());
      kr::IndividualRecord& person = people[r];
      int32_t* fields[] = {&person.NextSibling, &person.FirstMarriage, &person.ParentsMarriage};
      int32_t& field = *fields[Below(rng, 3)];
      field = HostileReference(rng, field == person.NextSibling ? people_count : marriage_count);
      damage.push_back(fmt::format("a link of individual {} is {}", r, field));
    } else if (marriage_count > 0 && kind == 6) {
      int32_t m = PickIndex(rng, marriages.size());
      kr::MarriageRecord& marriage = marriages[m];
      int32_t* fields[] = {&marriage.Husband, &marriage.Wife, &marriage.FirstChild,
                           &marriage.HusbandNextMarriage, &marriage.WifeNextMarriage};
      // The order of the list matters: the first three fields refer to individuals and the last
      // two to marriages, and the test below picks the matching count as the limit.
      const int which = Below(rng, 5);
      *fields[which] = HostileReference(rng, which < 3 ? people_count : marriage_count);
      damage.push_back(fmt::format("field {} of marriage {} is {}", which, m, *fields[which]));
    } else if (name_count > 0 && kind == 7) {
      // A name tree whose link climbs back to the root or to the node itself.
      int32_t n = PickIndex(rng, names.size());
      (OneIn(rng, 2) ? names[n].LeftLink : names[n].RightLink) = OneIn(rng, 2) ? 1 : n;
      damage.push_back(fmt::format("name {} links back into the tree", n));
    } else if (name_count > 0 && kind == 8) {
      // Seventeen letters fill bytes 3-19 and the right link fills 20-21: no zero byte at all.
      int32_t n = PickIndex(rng, names.size());
      names[n].Text = std::string(17, static_cast<char>('A' + Below(rng, 26)));
      // The link follows the text directly, so both of its bytes must be non-zero as well for a
      // search for the end of the text to run on through it.
      names[n].RightLink = 0x4141;
      damage.push_back(fmt::format("name {} has no zero byte", n));
    } else if (name_count > 0 && kind == 9) {
      int32_t n = PickIndex(rng, names.size());
      names[n].LeftLink = HostileReference(rng, name_count);
      names[n].RightLink = HostileReference(rng, name_count);
      damage.push_back(fmt::format("links of name {} are {} and {}", n, names[n].LeftLink,
                                   names[n].RightLink));
    } else if (people_count > 0 && kind == 10) {
      int32_t r = PickIndex(rng, people.size());
      kr::IndividualRecord& person = people[r];
      int32_t* fields[] = {&person.Surname, &person.Given1, &person.Given2, &person.Given3,
                           &person.Title, &person.BirthPlace[0], &person.DeathPlace[3]};
      int32_t& field = *fields[Below(rng, 7)];
      field = HostileReference(rng, name_count);
      damage.push_back(fmt::format("a name number of individual {} is {}", r, field));
    } else if (people_count > 0 && kind == 11) {
      int32_t r = PickIndex(rng, people.size());
      for (kr::DateField* date : {&people[r].BirthDate, &people[r].DeathDate}) {
        for (uint8_t& byte : *date) byte = static_cast<uint8_t>(rng());
      }
      people[r].Sex = static_cast<char>(rng());
      damage.push_back(fmt::format("dates and sex of {} are random bytes", r));
    } else if (people_count > 0 && marriage_count > 0 && kind == 12) {
      // The person's first marriage is set too, so the marriage where both spouses are the same
      // individual is found from that individual.
      int32_t m = PickIndex(rng, marriages.size());
      int32_t r = PickIndex(rng, people.size());
      marriages[m].Husband = r;
      marriages[m].Wife = r;
      people[r].FirstMarriage = m;
      damage.push_back(fmt::format("{} is husband and wife of marriage {}", r, m));
    } else if (people_count > 1 && people_count <= 300 && kind == 13) {
      // Kept to small databases: every marriage then walks the whole chain, which is slow
      // enough under the sanitizers to pass for a hang in a large one.
      // Every child chain of the database runs through one long line of siblings.
      for (int32_t r = 1; r < people_count; ++r) people[r].NextSibling = r + 1;
      // The last person points back to anyone in the line, possibly to himself: with five people
      // the chain may run 1, 2, 3, 4, 5, 3, 4, 5 and so on.
      people[people_count].NextSibling = 1 + Below(rng, people_count);
      damage.push_back("every individual is in one sibling chain that loops");
    }
  }
}

std::string RandomBytes(Rng& rng, int count) {
  std::string bytes;
  for (int b = 0; b < count; ++b) bytes += static_cast<char>(rng());
  return bytes;
}

// Reads in binary mode, so no byte is converted. A file that cannot be opened gives the same empty
// string as an empty file.
std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteHostFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

const std::vector<std::string> kPafFiles = {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"};

// What a run that was killed leaves behind, and printer settings from a damaged KINREL.CFG.
void LeaveStrayFiles(Rng& rng, const std::string& directory, std::vector<std::string>& damage) {
  if (OneIn(rng, 6)) {
    static const std::vector<std::string> kWorkFiles = {"KR.IDX",       "PARENTS.DAT", "kr.idx",
                                                        "CHILDREN.DAT", "spouse.dat",  "AUNTS.DAT",
                                                        "children.dat", "Kr.Idx"};
    // One to three files, and the same name may be picked twice. Names in several letter cases are
    // in the list because they are different files where the host tells case apart. RunCase
    // expects a report that has started to leave none of them.
    for (int n = 1 + Below(rng, 3); n > 0; --n) {
      const std::string& name = PickOf(rng, kWorkFiles);
      // Either lines of numbers, among them 99999 and -7, or 300 random bytes.
      WriteHostFile(directory + "/" + name,
                    OneIn(rng, 2) ? " 1 \r\n 2 \r\n 99999 \r\n-7\r\n" : RandomBytes(rng, 300));
      damage.push_back(name + " left by an earlier run");
    }
  }
  if (OneIn(rng, 4)) {
    static const std::vector<std::string> kLines = {"0",  "1",   "5",    "6",    "-1",  "255",
                                                    "256", "66", "999",  "1000", "abc", "",
                                                    "-32768", "99999999999", "2", "80"};
    std::string config;
    for (int line = 0; line < 11; ++line) {
      config += (OneIn(rng, 8) ? RandomBytes(rng, 5) : PickOf(rng, kLines)) + "\r\n";
    }
    // Half of the files are kept whole and the others are cut at a random length below the full
    // one, which may be in the middle of a line or at 0. That the file exists is what makes
    // RunCase send its reports to the printer.
    WriteHostFile(directory + "/KINREL.CFG", config.substr(0, Below(rng, 2) ? config.size()
                                                              : Below(rng, static_cast<int>(config.size()))));
    damage.push_back("a damaged KINREL.CFG, report to the printer");
  }
}

void DamageBytes(Rng& rng, const std::string& directory, std::vector<std::string>& damage) {
  // Up to three rounds, or none. Each reads its file afresh, so damage to the same file adds up. A
  // file removed by an earlier round reads as empty here and may be written again at the end of
  // the round.
  for (int round = Below(rng, 4); round > 0; --round) {
    const std::string& name = PickOf(rng, kPafFiles);
    const std::string path = directory + "/" + name;
    std::string bytes = ReadHostFile(path);
    switch (Below(rng, 6)) {
      case 0: {
        static const std::vector<std::string> kCounts = {
            "          ", "        -5", "99999999999", "2147483647", "     32767", "     65535",
            "    100000", "-2147483648", "  +12", "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff",
            "         0", " 1e9", "     12abc"};
        const std::string& count = PickOf(rng, kCounts);
        // The count takes ten bytes from offset 1 on. A shorter file is first filled up to 11
        // bytes, because replace throws when its start lies past the end.
        if (bytes.size() < 11) bytes.resize(11, ' ');
        // At most ten characters go in, so 99999999999 loses its last digit. A shorter count also
        // moves the rest of the file: the four characters of " 1e9" pull all that follows six
        // bytes forward.
        bytes.replace(1, 10, count.substr(0, 10));
        damage.push_back(fmt::format("header count of {} is \"{}\"", name, count.substr(0, 10)));
        break;
      }
      case 1: {
        // The number is that of the writes, not of the bytes that differ: a position may be hit
        // twice or get the value it already had.
        const int flips = 1 + Below(rng, 40);
        for (int f = 0; f < flips && !bytes.empty(); ++f) {
          bytes[Below(rng, static_cast<int>(bytes.size()))] = static_cast<char>(rng());
        }
        damage.push_back(fmt::format("{} random bytes of {} changed", flips, name));
        break;
      }
      case 2: {
        // Any length from nothing to the whole file, so a record may be cut in two.
        const size_t length = Below(rng, static_cast<int>(bytes.size()) + 1);
        bytes.resize(length);
        damage.push_back(fmt::format("{} cut to {} bytes", name, length));
        break;
      }
      case 3: {
        const int extra = 1 + Below(rng, 200);
        for (int b = 0; b < extra; ++b) bytes += static_cast<char>(rng());
        damage.push_back(fmt::format("{} random bytes appended to {}", extra, name));
        break;
      }
      case 4:
        if (OneIn(rng, 3)) {
          fs::remove(path);
          damage.push_back(name + " removed");
          // Goes to the next round of the loop and so passes the write at its end, which would
          // create the file again.
          continue;
        }
        bytes.clear();
        damage.push_back(name + " emptied");
        break;
      default: {
        // A file of a different case beside the real one, as a copy from another disk may leave.
        std::string lower = name;
        // The cast to unsigned char is needed because tolower is undefined for negative values.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        WriteHostFile(directory + "/" + lower, bytes.substr(0, bytes.size() / 2));
        damage.push_back(fmt::format("a half-length {} lies beside {}", lower, name));
        break;
      }
    }
    WriteHostFile(path, bytes);
  }
}


const std::vector<std::string> kReadBackWorkFiles = {
    "PARENTS.DAT", "CHILDREN.DAT", "SPOUSE.DAT", "HALF.DAT", "AUNTS.DAT", "COUSINS.DAT",
    "OTHER.DAT",   "KR.IDX"};

// One case in three of a PAF database gets a change during a report; drawn from a generator of
// its own, so that the damage of every seed stays what it was before the changes were added.
std::optional<ChangeDuringReport> PickChange(uint64_t seed, std::vector<std::string>& damage) {
  using Kind = ChangeDuringReport::Kind;
  Rng rng(seed * 104729 + 3);
  if (!OneIn(rng, 3)) return std::nullopt;
  ChangeDuringReport change;
  change.kind = static_cast<Kind>(Below(rng, 7));
  const bool database = change.kind >= Kind::DatabaseCutShort;
  change.file = database ? PickOf(rng, kPafFiles) : PickOf(rng, kReadBackWorkFiles);
  change.at = 1 + Below(rng, 3);
  static const char* const kWhat[] = {"cut short",          "emptied",
                                      "replaced by a hard link of another file",
                                      "rewritten with other digits", "cut short",
                                      "rewritten without its last record",
                                      "replaced by a file renamed over it"};
  damage.push_back(database ? fmt::format("{} {} during a report", change.file,
                                          kWhat[static_cast<int>(change.kind)])
                            : fmt::format("{} {} before its read-back {}", change.file,
                                          kWhat[static_cast<int>(change.kind)], change.at));
  return change;
}

// What a report can know of a database file without reading it again.
std::tuple<ino_t, off_t, int64_t> Identity(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {info.st_ino, info.st_size,
          static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// Applies the change to the file at path; true when its bytes are not what they were, or, for a
// database file, when it was written at all (an empty file rewritten empty is still a file that
// another program wrote while the report read it).
bool ApplyChange(const ChangeDuringReport& change, const std::string& path) {
  using Kind = ChangeDuringReport::Kind;
  const std::string before = ReadHostFile(path);
  const auto identity = Identity(path);
  std::error_code error;
  switch (change.kind) {
    case Kind::CutShort:
    case Kind::DatabaseCutShort:
      fs::resize_file(path, before.size() / 2, error);
      break;
    case Kind::Emptied:
      fs::resize_file(path, 0, error);
      break;
    case Kind::HardLinkOfAnother: {
      const std::string other = path + ".other";
      WriteHostFile(other, " 1 \r\n 2 \r\n");
      fs::remove(path, error);
      fs::create_hard_link(other, path, error);
      fs::remove(other, error);
      break;
    }
    case Kind::OtherDigits: {
      std::string bytes = before;
      for (char& c : bytes) {
        if (c >= '0' && c <= '9') c = c == '9' ? '1' : static_cast<char>(c + 1);
      }
      WriteHostFile(path, bytes);
      break;
    }
    case Kind::DatabaseRewritten:
      WriteHostFile(path, before.substr(0, before.size() > 92 ? before.size() - 92 : 0));
      break;
    case Kind::DatabaseReplaced:
      WriteHostFile(path + ".new", before + std::string(92, '\0'));
      fs::rename(path + ".new", path, error);
      break;
  }
  const bool database_file = change.kind >= Kind::DatabaseCutShort;
  return ReadHostFile(path) != before || (database_file && Identity(path) != identity);
}

// Nobody at the keyboard: a report is never stopped by a key, a message's wait is answered with
// Enter, and the search form is filled in and walked through every match as a user might.
class FuzzPresenter : public kr::Presenter {
 public:
  void Show(const kr::VirtualScreen&, bool) override {}
  // Hands out one queued key per call and an empty event when there is none. Keys are not made up
  // here, so a report that polls for a key to stop it finds nothing.
  kr::InputEvent Poll() override {
    if (keys_.empty()) return {};
    kr::InputEvent event;
    event.kind = kr::InputEvent::Kind::Key;
    event.key_code = keys_.front();
    keys_.pop_front();
    return event;
  }
  // Called when the program cannot go on without input. Each path must leave at least one key in
  // the queue, or the caller would wait again without end.
  void WaitForInput() override {
    if (!keys_.empty()) return;
    if (!searching_) {
      keys_.push_back(kEnter);
      return;
    }
    // During a search the answer depends on the message on row 23. The known messages are tested
    // before the form, so a prompt is not answered with the text for the form.
    const std::string message = kr::RowText(23);
    if (message.find("Name not found") != std::string::npos) {
      keys_.insert(keys_.end(), {kEnter, kCtrlY, kF1});
    } else if (message.find("Continue with the search?") != std::string::npos) {
      keys_.push_back('Y');
    } else if (message.find("Is this the match?") != std::string::npos) {
      // The match is refused 49 times in 50, so that the search usually goes on to many further
      // individuals before it ends.
      keys_.push_back(OneIn(rng_, 50) ? 'Y' : 'N');
    } else if (message.find("Are you sure?") != std::string::npos) {
      keys_.push_back('Y');
    } else if (!typed_) {
      // The form is typed once per search. A later wait without a known message gets F2 instead,
      // which keeps the form from being filled in over and over.
      typed_ = true;
      keys_.insert(keys_.end(), form_keys_.begin(), form_keys_.end());
    } else {
      keys_.push_back(kF2);
    }
  }
  void Bell() override {}
  int MouseButtons() override { return 0; }

  // Has to be called before each report: keys left from the last run would be polled by it, and in
  // search mode its messages would get the answers meant for the form.
  void StartReport() {
    keys_.clear();
    searching_ = false;
  }
  // Has to be called before each search, so that the form is typed again. Seeding the answers here
  // makes them depend on this search alone and not on how many questions earlier ones asked. The
  // form keys must not be empty, since the first wait may have nothing else to queue.
  void StartSearch(std::vector<uint16_t> form_keys, uint64_t seed) {
    keys_.clear();
    searching_ = true;
    typed_ = false;
    form_keys_ = std::move(form_keys);
    rng_.seed(seed);
  }

 private:
  std::deque<uint16_t> keys_;
  bool searching_ = false;
  bool typed_ = false;
  std::vector<uint16_t> form_keys_;
  Rng rng_;
};

// Prints the fault with its seed but does not change the result; the caller sets its status to
// kFaultStatus itself.
void Fault(const Case& fuzz_case, const std::string& what) {
  std::fprintf(stderr, "seed %llu: %s\n", static_cast<unsigned long long>(fuzz_case.seed),
               what.c_str());
}

// Everything in the directory but the PAF files (in any case), the printer settings, what the
// report wrote to the report file or the printer, and the list an import wrote beside them.
std::vector<std::string> LeftoverFiles(const std::string& directory) {
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(directory)) {
    std::string name = entry.path().filename().string();
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The PAF files are matched in any letter case, the other names exactly as written, so a work
    // file such as kr.idx is always listed.
    if (upper == "INDIV2.DAT" || upper == "MARR2.DAT" || upper == "NAME2.DAT" ||
        name == "PRINT.DAT" || name == "KINREL.CFG" || name == "PRINTER.OUT" ||
        name == "IMPORT.TXT") {
      continue;
    }
    left.push_back(name);
  }
  // A directory is listed in no fixed order, and RunCase compares two of these lists for equality.
  std::sort(left.begin(), left.end());
  return left;
}

// The PAF files of the directory in any letter case, with their bytes.
std::map<std::string, std::string> SnapshotDatabase(const std::string& directory) {
  // Keyed by the name as it is spelled on the disk. Comparing two snapshots thus shows a changed,
  // a new, a missing and a renamed file alike.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "INDIV2.DAT" || upper == "MARR2.DAT" || upper == "NAME2.DAT") {
      files[name] = ReadHostFile(entry.path().string());
    }
  }
  return files;
}

std::vector<int32_t> StartingRins(Rng& rng, int32_t count) {
  // Number 1 is tried even in an empty database, where the report has to refuse it as out of
  // range.
  std::vector<int32_t> rins = {1};
  if (count > 1) rins.push_back(count);
  // One to three more picks. A damaged header can give a count of zero or below, for which the
  // pick is 1.
  for (int n = Below(rng, 3); n >= 0; --n) rins.push_back(1 + Below(rng, std::max(count, 1)));
  static const std::vector<int32_t> kOutside = {0, -1, 32767, 32768, INT32_MAX, INT32_MIN};
  if (OneIn(rng, 3)) {
    // A damaged header may claim INT32_MAX individuals, and adding 1 to that would overflow.
    rins.push_back(OneIn(rng, 2) && count < INT32_MAX ? count + 1 : PickOf(rng, kOutside));
  }
  return rins;
}

// Each choice ends with F1 after the switch, so the list is never empty, as the presenter needs.
std::vector<uint16_t> FormKeys(Rng& rng, const kr::PafDatabase& database) {
  std::vector<uint16_t> keys;
  auto type = [&keys](const std::string& text) {
    // Without the cast a character above 127 would be negative where char is signed, and would
    // turn into a code with a non-zero high byte, that is, an extended key.
    for (char c : text) keys.push_back(static_cast<uint8_t>(c));
  };
  switch (Below(rng, 5)) {
    case 0:
      break;  // no criterion: every individual matches
    case 1: {
      // A name the tree holds, or held before it was damaged.
      const int32_t count = kr::ReadRecordCount(database, "INDIV2.DAT");
      kr::IndividualRecord record;
      kr::ReadIndividual(database, 1 + Below(rng, std::max(count, 1)), record);
      type(kr::ReadName(database, record.Surname));
      break;
    }
    case 2:
      type(PickOf(rng, kSurnames));
      keys.push_back(kTab);
      type(PickOf(rng, kGivenNames));
      break;
    case 3: {
      // Over-long, control and extended keys: arrows, Home, End, Insert, Delete, Shift-Tab.
      static const std::vector<uint16_t> kExtended = {72, 80, 75, 77, 71, 79, 82, 83, 15, 115, 116};
      for (int n = Below(rng, 120); n > 0; --n) {
        // About one key in four is extended; the rest are random bytes, control characters and
        // zero included.
        keys.push_back(OneIn(rng, 4) ? PickOf(rng, kExtended) * 256 : static_cast<uint8_t>(rng()));
      }
      break;
    }
    default:
      // Case 2 above puts one Tab between surname and given name, so two Tabs pass both fields
      // before the sex is typed.
      keys.push_back(kTab);
      keys.push_back(kTab);
      type(OneIn(rng, 2) ? "M" : "F");
      break;
  }
  keys.push_back(kF1);
  return keys;
}

// True when each of the three database files is there under some letter case: a report of a
// database that lacks one is a failed report, never a report without names or relations.
bool HoldsEveryDatabaseFile(const std::string& directory) {
  for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}) {
    bool found = false;
    for (const auto& entry : fs::directory_iterator(directory)) {
      std::string upper = entry.path().filename().string();
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // A directory of that name does not count. The half-length lower-case copy that DamageBytes
      // may leave does, even when the file it was made from is gone.
      found = found || (upper == name && entry.is_regular_file());
    }
    if (!found) return false;
  }
  return true;
}

// Runs the reports and the search over the damaged database; 0 when nothing went wrong.
int RunCase(const Case& fuzz_case) {
  Rng rng(fuzz_case.seed * 7919 + 17);
  FuzzPresenter presenter;
  const kr::PresenterScope installed(presenter);
  const std::string dos_directory = fuzz_case.directory + "\\";
  const auto before = SnapshotDatabase(fuzz_case.directory);
  int status = 0;

  kr::RunSettings settings;
  settings.DatabaseDirectory = dos_directory;
  kr::PafDatabase database = kr::OpenDatabase(dos_directory);
  settings.IndividualCount = kr::ReadRecordCount(database, "INDIV2.DAT");
  settings.MarriageCount = kr::ReadRecordCount(database, "MARR2.DAT");
  settings.Destination = kr::kToReportFile;
  settings.OutputFile = dos_directory + "PRINT.DAT";
  if (fs::exists(fuzz_case.directory + "/KINREL.CFG")) {
    kr::ReadConfiguration(settings, dos_directory + "KINREL.CFG");
    settings.Destination = kr::kToPrinter;
    if (OneIn(rng, 2)) settings.Compressed = -1;
    kr::SetPrinterName(fuzz_case.directory + "/PRINTER.OUT");
  }
  kr::IndividualRecord record;
  kr::ElementBuffer element{};
  kr::SupportBlock block;
  // The change once, in the first report that meets its moment; what it changed in the
  // database is then the database the rest of the case expects to find.
  bool change_pending = fuzz_case.change.has_value();
  bool changed_now = false;
  int reads_seen = 0;
  auto database_before = before;
  // The file calls of the reports are watched for the moment of the change; none is refused.
  std::optional<kr::test::RefusedFileCalls> watched;
  if (fuzz_case.change) {
    const ChangeDuringReport& change = *fuzz_case.change;
    const bool database_file = change.kind >= ChangeDuringReport::Kind::DatabaseCutShort;
    watched.emplace([&, database_file](kr::test::FileCall op, const std::string& path) {
      if (!change_pending) return false;
      if (database_file && op == kr::test::FileCall::Create && path.ends_with("/CHILDREN.DAT")) {
        const std::string target = fuzz_case.directory + "/" + change.file;
        if (!fs::exists(target)) return false;
        change_pending = false;
        changed_now = ApplyChange(change, target);
        database_before = SnapshotDatabase(fuzz_case.directory);
      } else if (!database_file && op == kr::test::FileCall::OpenRead &&
                 path.ends_with("/" + change.file) && ++reads_seen == change.at) {
        change_pending = false;
        changed_now = ApplyChange(change, path);
      }
      return false;
    });
  }
  for (int32_t rin : StartingRins(rng, settings.IndividualCount)) {
    presenter.StartReport();
    settings.LineCount = 0;
    reads_seen = 0;
    changed_now = false;
    const auto left_before = LeftoverFiles(fuzz_case.directory);
    const kr::ReportOutcome outcome =
        kr::ReportRelatives(rin, database, settings, element, block);
    const kr::ReportEnd result = kr::Ran(outcome) ? kr::ReportEnd::Made : outcome.kind;
    const bool in_range = rin >= 1 && rin <= std::min(settings.IndividualCount, 32767);
    const kr::ReportEnd expected = !in_range ? kr::ReportEnd::RinOutOfRange
                                   : changed_now || !HoldsEveryDatabaseFile(fuzz_case.directory)
                                       ? kr::ReportEnd::Failed
                                       : kr::ReportEnd::Made;
    if (result != expected) {
      Fault(fuzz_case, fmt::format("report of RIN {} ended as {} ({})", rin,
                                   static_cast<int>(result), outcome.problem.Whole()));
      status = kFaultStatus;
    }
    // A report that did not start leaves what an earlier run left; one that started removes it.
    const auto left = LeftoverFiles(fuzz_case.directory);
    if (result == kr::ReportEnd::RinOutOfRange ? left != left_before : !left.empty()) {
      Fault(fuzz_case,
            fmt::format("report of RIN {} left {} behind", rin, fmt::join(left, ", ")));
      status = kFaultStatus;
    }
  }

  watched.reset();

  for (int search = 0; search < 2; ++search) {
    presenter.StartSearch(FormKeys(rng, database), rng());
    int32_t found = 0;
    kr::SearchIndividual(database, found, 7, 1, 14, 4, record);
  }

  if (SnapshotDatabase(fuzz_case.directory) != database_before) {
    Fault(fuzz_case, "the database files changed");
    status = kFaultStatus;
  }
  return status;
}


// Surnames stand between slashes, so many of these have one slash, two with nothing between, or
// too many. Others have letters outside ASCII, bytes that are not valid UTF-8, or text that looks
// like pointers.
const std::vector<std::string> kGedcomNames = {
    "John /Smith/", "Mary Ann /O'Neil/ Jr.", "/Smith/", "John", "John /Smith", "//", "/",
    "Łukasz /Żółkiewski/", "Иван /Петров/", "Zoë /Ørsted/ III", "A B C D E F G H /I/ J",
    "Maximilianusfrederickwilhelm /Abcdefghijklmnopqrstuvwxyz/", "\xFF\xFE bad /\xC3/",
    "@I1@ /@F1@/", "   ", "John /Smith/ /Again/"};
// Besides plain dates there are ranges, double years, calendar escapes and phrases, and forms
// broken off where a reader expects a second half, such as "BET AND" or an escape without its
// closing sign.
const std::vector<std::string> kGedcomDates = {
    "12 JAN 1850", "ABT 1850", "EST 1850", "CAL 1850", "BEF 1 JAN 1900", "AFT DEC 1850",
    "1750/51", "BET 1850 AND 1860", "FROM 1850 TO 1860", "TO 1860", "FROM 1850", "BET 1850",
    "@#DJULIAN@ 1 JAN 1700", "@#DHEBREW@ 1 TSH 5600", "@#DFRENCH R@ 1 VEND 12", "(a phrase)",
    "INT 1850 (phrase)", "44 B.C.", "0", "99999", "32 JAN 1850", "JAN", "", "12 JAN 1850/",
    "1850/xyz", "@#D", "@#DJULIAN", "BET AND", "FROM TO"};
// Places with letters outside ASCII, with seven parts, and with nothing but commas, which makes
// eight empty parts.
const std::vector<std::string> kGedcomPlaces = {
    "Leeds, Yorkshire, England", "", ",,,,,,,", "A, B, C, D, E, F, G", "Kraków, Małopolska",
    "A very long place name indeed, and another very long one"};

// Eight times in twelve a number from 1 to count. The other four are one each of the void pointer,
// a number up to five past the last record, text that is no pointer, and nothing. With a count of
// 0 even the usual choice names a record that is not there.
std::string GedcomPointer(Rng& rng, char kind, int count) {
  switch (Below(rng, 12)) {
    case 0: return "@VOID@";
    case 1: return fmt::format("@{}{}@", kind, count + 1 + Below(rng, 5));
    case 2: return "not a pointer";
    case 3: return "";
    default: return fmt::format("@{}{}@", kind, 1 + Below(rng, std::max(count, 1)));
  }
}

// A GEDCOM file of a random family as a genealogy program writes one, then damaged: bytes
// flipped or cut, lines of nonsense, jumps of level, continuations, huge lines, other byte
// orders and character sets.
std::string RandomGedcom(Rng& rng, std::vector<std::string>& damage) {
  const int people = Below(rng, 40);
  const int families = Below(rng, 15);
  // Now and then as the export of a database, whose @I<n>@ xrefs are read as RINs.
  std::vector<std::string> lines = {"0 HEAD", OneIn(rng, 4) ? "1 SOUR KINDREX" : "1 SOUR FUZZ",
                                    "1 GEDC"};
  const std::vector<std::string> versions = {"5.5", "5.5.1", "7.0", "garbage", ""};
  const std::vector<std::string> sets = {"UTF-8", "ANSEL", "ANSI", "ASCII", "UNICODE", "KLINGON",
                                         ""};
  if (const std::string& version = PickOf(rng, versions); !version.empty()) {
    lines.push_back("2 VERS " + version);
  }
  if (const std::string& set = PickOf(rng, sets); !set.empty()) lines.push_back("1 CHAR " + set);
  auto event = [&](const char* tag) {
    lines.push_back(fmt::format("1 {}", tag));
    if (!OneIn(rng, 4)) lines.push_back("2 DATE " + PickOf(rng, kGedcomDates));
    if (!OneIn(rng, 3)) lines.push_back("2 PLAC " + PickOf(rng, kGedcomPlaces));
    if (OneIn(rng, 5)) lines.push_back("2 SOUR @S1@");
  };
  for (int p = 1; p <= people; ++p) {
    lines.push_back(OneIn(rng, 15) ? "0 INDI" : fmt::format("0 @I{}@ INDI", OneIn(rng, 15) ? 1 : p));
    for (int name = Below(rng, 3); name > 0; --name) {
      lines.push_back("1 NAME " + PickOf(rng, kGedcomNames));
      if (OneIn(rng, 4)) lines.push_back(OneIn(rng, 2) ? "2 NPFX Dr." : "2 NSFX Sr.");
    }
    if (!OneIn(rng, 5)) lines.push_back(std::string("1 SEX ") + "MFUX?"[Below(rng, 5)]);
    for (const char* tag : {"BIRT", "CHR", "BAPM", "DEAT", "BURI", "BIRT"}) {
      if (OneIn(rng, 3)) event(tag);
    }
    for (int link = Below(rng, 4); link > 0; --link) {
      lines.push_back((OneIn(rng, 2) ? "1 FAMS " : "1 FAMC ") + GedcomPointer(rng, 'F', families));
    }
    if (OneIn(rng, 4)) lines.push_back(OneIn(rng, 2) ? "1 REFN 12345678901" : "1 REFN R-7");
    if (OneIn(rng, 4)) lines.push_back("1 _CUSTOM value");
  }
  for (int f = 1; f <= families; ++f) {
    lines.push_back(fmt::format("0 @F{}@ FAM", f));
    for (const char* tag : {"HUSB", "WIFE", "HUSB"}) {
      if (!OneIn(rng, 3)) lines.push_back(fmt::format("1 {} ", tag) + GedcomPointer(rng, 'I', people));
    }
    for (int child = Below(rng, 5); child > 0; --child) {
      lines.push_back("1 CHIL " + GedcomPointer(rng, 'I', people));
    }
    if (OneIn(rng, 3)) lines.push_back("1 MARR");
  }
  lines.push_back("0 @S1@ SOUR");
  lines.push_back("0 @N1@ NOTE some text");
  if (!OneIn(rng, 6)) lines.push_back("0 TRLR");

  for (int harm = Below(rng, 4); harm > 0; --harm) {
    const size_t at = static_cast<size_t>(Below(rng, static_cast<int>(lines.size())));
    switch (Below(rng, 6)) {
      case 0:
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), RandomBytes(rng, Below(rng, 80)));
        damage.push_back("a line of random bytes");
        break;
      case 1:
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), fmt::format("{} JUMP x", 2 + Below(rng, 98)));
        damage.push_back("a jump of level");
        break;
      case 2:
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), fmt::format("{} {} more", Below(rng, 4), OneIn(rng, 2) ? "CONC" : "CONT"));
        damage.push_back("a continuation");
        break;
      case 3:
        if (OneIn(rng, 4)) {
          lines[at] += std::string(static_cast<size_t>(1 << 20), 'x');
          damage.push_back("a line of a megabyte");
        }
        break;
      case 4:
        lines[at] = "0 @X1@ _UNKNOWN";
        damage.push_back("an unknown record");
        break;
      default:
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
        damage.push_back("a line taken out");
        break;
    }
  }
  std::string text;
  const char* const ends[] = {"\n", "\r\n", "\r"};
  const int end = Below(rng, 4);  // 3: a different end for each line
  for (const std::string& line : lines) text += line + ends[end < 3 ? end : Below(rng, 3)];
  if (OneIn(rng, 5)) {
    for (int flip = 1 + Below(rng, 8); flip > 0 && !text.empty(); --flip) {
      text[static_cast<size_t>(Below(rng, static_cast<int>(text.size())))] = static_cast<char>(rng());
    }
    damage.push_back("bytes flipped");
  }
  if (OneIn(rng, 6) && !text.empty()) {
    text.resize(static_cast<size_t>(Below(rng, static_cast<int>(text.size()))));
    damage.push_back("cut short");
  }
  switch (Below(rng, 10)) {
    case 0: {
      const bool big = OneIn(rng, 2);
      std::string wide = big ? "\xFE\xFF" : "\xFF\xFE";
      for (char c : text) wide += big ? std::string{'\0', c} : std::string{c, '\0'};
      if (OneIn(rng, 3)) wide.pop_back();
      text = wide;
      damage.push_back(big ? "UTF-16 big-endian" : "UTF-16 little-endian");
      break;
    }
    case 1:
      text = "\xEF\xBB\xBF" + text;
      damage.push_back("a UTF-8 byte order mark");
      break;
    case 2:
      text = OneIn(rng, 2) ? std::string() : RandomBytes(rng, Below(rng, 4096));
      damage.push_back(text.empty() ? "an empty file" : "a binary file");
      break;
    default:
      break;
  }
  return text;
}

// Every list of the tree through the family interface, each number in range.
bool WalkTree(const kr::GedcomTree& tree) {
  const kr::GedcomTreeSource family(tree);
  const int32_t people = family.PersonCount();
  const int32_t families = family.FamilyCount();
  std::vector<kr::PartnerFamily> partners;
  std::vector<kr::ChildFamily> parents;
  std::vector<kr::FamilyChild> children;
  kr::PersonFacts facts;
  auto partners_in_range = [&] {
    return std::all_of(partners.begin(), partners.end(), [&](const kr::PartnerFamily& f) {
      return f.family >= 1 && f.family <= families && f.partner >= 0 && f.partner <= people;
    });
  };
  for (int32_t p = 1; p <= people; ++p) {
    family.Describe(p, facts);
    family.Identifier(p);
    family.PartnerFamilies(p, partners);
    if (!partners_in_range()) return false;
    family.ChildFamilies(p, parents);
    for (const kr::ChildFamily& f : parents) {
      if (f.family < 1 || f.family > families) return false;
    }
  }
  for (int32_t f = 1; f <= families; ++f) {
    for (int32_t partner : family.Partners(f)) {
      if (partner < 0 || partner > people) return false;
    }
    family.Children(f, children);
    for (const kr::FamilyChild& child : children) {
      if (child.person < 1 || child.person > people) return false;
    }
    for (int place : {kr::kFirstPartner, kr::kSecondPartner}) {
      family.LaterFamilies(f, place, partners);
      if (!partners_in_range()) return false;
    }
  }
  return true;
}

// The same file read as a family tree: every link of the tree in range, the tree written back
// as GEDCOM read as the same tree, and its snapshot, damaged, either refused or walked to the
// end without a fault.
int RunTreeCase(const Case& fuzz_case) {
  const kr::TreeReading reading = kr::ReadGedcomTree(ReadHostFile(fuzz_case.gedcom));
  if (!reading.problem.empty()) return 0;
  int status = 0;
  if (!WalkTree(reading.tree)) {
    Fault(fuzz_case, "the tree read from the file holds a link out of range");
    status = kFaultStatus;
  }
  const std::string exported = kr::ExportGedcomTree(reading.tree).text;
  const kr::TreeReading again = kr::ReadGedcomTree(exported);
  if (!again.problem.empty() || kr::ExportGedcomTree(again.tree).text != exported) {
    Fault(fuzz_case, "the tree written back as GEDCOM reads as another tree");
    status = kFaultStatus;
  }

  const kr::GedcomStamp stamp{fuzz_case.gedcom, 1, 2, 3, 4, 5};
  const int directory_fd = ::open(fuzz_case.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const std::string snapshot = fuzz_case.directory + "/case.tree";
  if (directory_fd < 0 || !kr::WriteTreeSnapshot(directory_fd, "case.tree", reading.tree, stamp).empty()) {
    Fault(fuzz_case, "the snapshot cannot be written");
    if (directory_fd >= 0) ::close(directory_fd);
    return kFaultStatus;
  }
  Rng rng(fuzz_case.seed * 0x9E3779B97F4A7C15ull);
  std::string bytes = ReadHostFile(snapshot);
  for (int flip = 1 + Below(rng, 16); flip > 0 && !bytes.empty(); --flip) {
    bytes[static_cast<size_t>(Below(rng, static_cast<int>(bytes.size())))] = static_cast<char>(rng());
  }
  if (OneIn(rng, 8)) bytes.resize(static_cast<size_t>(Below(rng, static_cast<int>(bytes.size()) + 1)));
  WriteHostFile(snapshot, bytes);
  if (const std::optional<kr::GedcomTree> damaged = kr::ReadTreeSnapshot(directory_fd, "case.tree", stamp)) {
    if (!WalkTree(*damaged)) {
      Fault(fuzz_case, "a damaged snapshot gives a link out of range");
      status = kFaultStatus;
    }
    damaged->FindPerson("@I1@");
  }
  ::close(directory_fd);
  fs::remove(snapshot);
  return status;
}

// A GEDCOM case: the import must write a whole database or refuse, never fail or leave a
// working directory behind, and never change the GEDCOM file; then the imported database goes
// through the reports and the search as a PAF case does, and the file through the tree.
int RunGedcomCase(Case fuzz_case) {
  const std::string before = ReadHostFile(fuzz_case.gedcom);
  const std::string target = fuzz_case.directory + "/db";
  int status = 0;
  for (bool force : {false, true}) {
    const kr::DirectoryImport outcome = kr::ImportGedcomIntoDirectory(fuzz_case.gedcom, target, force);
    const bool imported = outcome.result == kr::DirectoryImport::Result::Imported;
    if (!imported && outcome.result != kr::DirectoryImport::Result::Refused) {
      Fault(fuzz_case, "the import failed: " + outcome.message);
      status = kFaultStatus;
    }
    if (!imported && force) break;
    if (imported != fs::exists(target + "/INDIV2.DAT")) {
      Fault(fuzz_case, imported ? "an import left no database" : "a refused import wrote one");
      status = kFaultStatus;
    }
    if (!imported) break;
  }
  for (const auto& entry : fs::directory_iterator(fuzz_case.directory)) {
    const std::string name = entry.path().filename().string();
    if (name != "db" && name != "case.ged") {
      Fault(fuzz_case, "the import left " + name + " behind");
      status = kFaultStatus;
    }
  }
  if (ReadHostFile(fuzz_case.gedcom) != before) {
    Fault(fuzz_case, "the GEDCOM file changed");
    status = kFaultStatus;
  }
  if (const int tree = RunTreeCase(fuzz_case); tree != 0) status = tree;
  if (!fs::exists(target + "/INDIV2.DAT")) return status;
  fuzz_case.directory = target;
  const int reports = RunCase(fuzz_case);
  return status != 0 ? status : reports;
}

void SettleDatabaseFiles(const std::string& directory, std::vector<std::string>& damage) {
  const timespec hour_ago{::time(nullptr) - 3600, 0};
  const timespec times[2] = {hour_ago, hour_ago};
  bool settled = false;
  for (const std::string& name : kPafFiles) {
    const std::string path = directory + "/" + name;
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(path, error))) continue;
    settled = ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0 || settled;
  }
  if (settled) damage.push_back("database files settled (mapped)");
}

Case MakeCase(uint64_t seed, const std::string& directory, bool gedcom) {
  Case fuzz_case;
  fuzz_case.seed = seed;
  fuzz_case.directory = directory;
  Rng rng(seed);
  if (gedcom) {
    fs::create_directories(directory);
    fuzz_case.gedcom = directory + "/case.ged";
    WriteHostFile(fuzz_case.gedcom, RandomGedcom(rng, fuzz_case.damage));
    return fuzz_case;
  }
  kr::PafRecords records = kr::BuildPafRecords(RandomFamily(rng));
  DamageRecords(rng, records, fuzz_case.damage);
  fs::create_directories(directory);
  if (!kr::WritePafRecords(directory, records)) fuzz_case.damage.push_back("WRITE FAILED");
  DamageBytes(rng, directory, fuzz_case.damage);
  LeaveStrayFiles(rng, directory, fuzz_case.damage);
  // Every other case's database files are dated an hour back: a settled file is mapped, a new
  // one copied, and both ways of holding it meet the damage and the changes.
  if (seed % 2 == 0) SettleDatabaseFiles(directory, fuzz_case.damage);
  fuzz_case.change = PickChange(seed, fuzz_case.damage);
  return fuzz_case;
}

std::string Describe(const Case& fuzz_case) {
  return fuzz_case.damage.empty() ? "undamaged" : fmt::format("{}", fmt::join(fuzz_case.damage, "; "));
}

struct Running {
  Case fuzz_case;
  std::chrono::steady_clock::time_point started;
};

// Turns a child's wait status into text, empty when the case passed. Signals are tested first
// because an exit status has a meaning only for a child that exited.
std::string Outcome(int wait_status, int time_limit_s) {
  if (WIFSIGNALED(wait_status)) {
    const int signal_number = WTERMSIG(wait_status);
    // The alarm set after the fork ends a child that runs too long, so this signal stands for the
    // time limit and not for a crash.
    if (signal_number == SIGALRM) return fmt::format("hang: no end within {} s", time_limit_s);
    return fmt::format("killed by signal {} ({})", signal_number, strsignal(signal_number));
  }
  const int code = WEXITSTATUS(wait_status);
  if (code == 0) return {};
  if (code == kFaultStatus) return "faults listed above";
  if (code == kSanitizerStatus) return "sanitizer report above";
  return fmt::format("the program ended itself with status {}", code);
}

int RunMany(uint64_t first_seed, uint64_t seeds, int jobs, int time_limit_s, double minutes,
            bool gedcom) {
  // The process id in the name keeps two runs at the same time from working in the same
  // directories.
  const std::string root = (fs::temp_directory_path() / fmt::format("kinrel-fuzz-{}", getpid())).string();
  const auto started = std::chrono::steady_clock::now();
  const auto deadline = started + std::chrono::duration<double, std::ratio<60>>(minutes);
  // The child works on its own copy of the case, so the parent keeps one under the process id, for
  // the report and for deleting the directory.
  std::map<pid_t, Running> running;
  uint64_t next = first_seed, done = 0, faults = 0;
  auto may_start = [&] {
    // With a time given, the number of seeds is ignored. Cases already running at the deadline are
    // still waited for by the loop below.
    if (minutes > 0) return std::chrono::steady_clock::now() < deadline;
    return next < first_seed + seeds;
  };
  while (may_start() || !running.empty()) {
    while (may_start() && static_cast<int>(running.size()) < jobs) {
      const uint64_t seed = next++;
      // Built before the fork, so the time to build it does not count against the limit and the
      // files are complete when the child starts.
      Case fuzz_case = MakeCase(seed, fmt::format("{}/{}", root, seed), gedcom);
      // Output still in the buffers would be copied into the child and printed a second time when
      // it exits.
      std::fflush(nullptr);
      const pid_t pid = fork();
      if (pid == 0) {
        // The alarm belongs to the child alone, and its signal kills the child when the limit is
        // reached.
        alarm(static_cast<unsigned>(time_limit_s));
        // Exits here so that the child does not go on with the parent's loop. Unlike _exit, this
        // flushes the output and runs the exit handlers, where the leak check reports.
        std::exit(gedcom ? RunGedcomCase(fuzz_case) : RunCase(fuzz_case));
      }
      running[pid] = {std::move(fuzz_case), std::chrono::steady_clock::now()};
    }
    int wait_status = 0;
    // Takes whichever child ends first, which frees a place for the next case. Cases therefore
    // finish in any order.
    const pid_t pid = waitpid(-1, &wait_status, 0);
    if (pid <= 0) break;
    auto it = running.find(pid);
    if (it == running.end()) continue;
    // Refers into the map, so the entry may be erased only after the last use of the case below.
    const Case& fuzz_case = it->second.fuzz_case;
    ++done;
    if (std::string outcome = Outcome(wait_status, time_limit_s); !outcome.empty()) {
      ++faults;
      std::printf("FAULT seed %llu: %s\n  damage: %s\n  replay: fuzz_database%s --seed %llu --keep DIR\n",
                  static_cast<unsigned long long>(fuzz_case.seed), outcome.c_str(),
                  Describe(fuzz_case).c_str(), gedcom ? " --gedcom" : "",
                  static_cast<unsigned long long>(fuzz_case.seed));
    }
    std::error_code ignored;
    // The files of a faulty case are deleted too, since the replay line rebuilds them from the
    // seed. With the error code a failed removal does not throw and end the run.
    fs::remove_all(fuzz_case.directory, ignored);
    running.erase(it);
    if (done % 500 == 0) {
      std::printf("%llu cases, %llu faults\n", static_cast<unsigned long long>(done),
                  static_cast<unsigned long long>(faults));
      std::fflush(stdout);
    }
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%llu cases (seeds %llu to %llu) in %.1f s, %llu faults\n",
              static_cast<unsigned long long>(done), static_cast<unsigned long long>(first_seed),
              static_cast<unsigned long long>(next - 1), seconds,
              static_cast<unsigned long long>(faults));
  return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"fuzz_database - damaged PAF databases through the report and the search"};
  uint64_t first_seed = 1, seeds = 200, seed = 0;
  int jobs = 4, time_limit_s = 30;
  double minutes = 0;
  std::string keep;
  app.add_option("--first-seed", first_seed, "first seed of the run");
  app.add_option("--seeds", seeds, "number of cases");
  app.add_option("--minutes", minutes, "run for this long instead of a number of cases");
  app.add_option("--jobs", jobs, "cases at a time")->check(CLI::Range(1, 64));
  app.add_option("--time-limit", time_limit_s, "seconds a case may take before it counts as a hang")
      ->check(CLI::Range(1, 3600));
  app.add_option("--seed", seed, "run this one case in this process");
  app.add_option("--keep", keep, "with --seed: the directory that receives the damaged database");
  bool gedcom = false;
  app.add_flag("--gedcom", gedcom, "damaged GEDCOM files through the import, then the report");
  CLI11_PARSE(app, argc, argv);

  // 0 stands for no single case, so --seed 0 starts a run of many instead.
  if (seed != 0) {
    const std::string directory =
        keep.empty() ? (fs::temp_directory_path() / fmt::format("kinrel-fuzz-{}", seed)).string()
                     : keep;
    // Files already in the directory would mix with those of the case and change its outcome, or
    // be overwritten by it.
    if (std::error_code error; fs::exists(directory) && !fs::is_empty(directory, error)) {
      std::fprintf(stderr, "fuzz_database: %s is not empty\n", directory.c_str());
      return 2;
    }
    Case fuzz_case = MakeCase(seed, directory, gedcom);
    std::printf("seed %llu in %s\n  damage: %s\n", static_cast<unsigned long long>(seed),
                directory.c_str(), Describe(fuzz_case).c_str());
    std::fflush(stdout);
    // Runs without a fork or an alarm, so a crash or a hang happens in this process, where a
    // debugger can catch it. The directory is left in place for inspection.
    const int status = gedcom ? RunGedcomCase(fuzz_case) : RunCase(fuzz_case);
    std::printf("%s\n", status == 0 ? "no fault" : "faults listed above");
    return status == 0 ? 0 : 1;
  }
  return RunMany(first_seed, seeds, jobs, time_limit_s, minutes, gedcom);
}
