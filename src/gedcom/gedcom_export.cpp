#include "gedcom/gedcom_export.h"

#include <algorithm>
#include <array>

#include "gedcom/export_dates.h"
#include "gedcom/export_fields.h"
#include "gedcom/exported_rins.h"
#include "gedcom/gedcom_writer.h"
#include "paf/database_readers.h"
#include "paf/paf_database.h"
#include "paf/records.h"
#include "platform/cp437.h"

namespace kr {
namespace {

// References are 16-bit and signed, so nothing past this number can be reached.
constexpr int32_t kHighestReference = 32767;

constexpr std::string_view kSubmitterXref = "@U1@";

std::string IndividualXref(int32_t rin) { return "@I" + std::to_string(rin) + "@"; }
std::string FamilyXref(int32_t marriage) { return "@F" + std::to_string(marriage) + "@"; }

// Records 2 and on of the file hold items 1 and on.
int32_t ItemsHeld(const PafDatabase& database, DatabaseFile file, size_t record_size) {
  // The first record is not an item, so a file of ten records holds nine. The test for an empty
  // file keeps the unsigned subtraction from wrapping, and the division disregards a partial
  // record at the end.
  const size_t records = DatabaseFileBytes(database, file).size() / record_size;
  return static_cast<int32_t>(std::min<size_t>(records > 0 ? records - 1 : 0, kHighestReference));
}

class RecordWalk {
 public:
  RecordWalk(const PafDatabase& database, GedcomExport& result)
      : database_(database), result_(result) {}

  void Run() {
    individual_count_ = UsableCount(FileNameOf(DatabaseFile::Individuals), "individuals",
                                    ItemsHeld(database_, DatabaseFile::Individuals,
                                              kIndividualRecordSize));
    marriage_count_ = UsableCount(FileNameOf(DatabaseFile::Marriages), "marriages",
                                  ItemsHeld(database_, DatabaseFile::Marriages,
                                            kMarriageRecordSize));
    name_count_ = ItemsHeld(database_, DatabaseFile::Names, kNameRecordSize);
    people_.resize(individual_count_ + 1);
    for (int32_t rin = 1; rin <= individual_count_; ++rin) {
      ReadIndividual(database_, rin, people_[rin]);
    }
    marriages_.resize(marriage_count_ + 1);
    for (int32_t m = 1; m <= marriage_count_; ++m) marriages_[m] = ReadMarriage(database_, m);
    seen_people_.assign(individual_count_ + 1, 0);
    seen_marriages_.assign(marriage_count_ + 1, 0);
    named_in_.resize(individual_count_ + 1);
    for (int32_t m = 1; m <= marriage_count_; ++m) {
      for (int32_t partner : {marriages_[m].Husband, marriages_[m].Wife}) {
        if (IsIndividual(partner)) named_in_[partner].push_back(m);
      }
    }

    WriteHeader();
    for (int32_t rin = 1; rin <= individual_count_; ++rin) {
      if (IsDeleted(people_[rin])) {
        ++result_.deleted_records;
      } else {
        WriteIndividual(rin);
      }
    }
    for (int32_t m = 1; m <= marriage_count_; ++m) WriteFamily(m);
    lines_.Record({}, "TRLR");
    result_.text = lines_.Take();
  }

 private:
  // The count of the header, as far as the file holds the records it counts.
  int32_t UsableCount(std::string_view file_name, std::string_view items, int32_t held) {
    // A negative count is taken as 0. If the header counts 50 and the file holds 40, 40 is
    // returned and the difference listed; if it counts 40 and the file holds 50, the count stands
    // and nothing is listed.
    const int32_t counted = std::max(ReadRecordCount(database_, file_name), 0);
    if (counted <= held) return counted;
    result_.left_out.push_back(std::string(file_name) + ": the header counts " +
                               std::to_string(counted) + " " + std::string(items) +
                               " but the file holds " + std::to_string(held) +
                               "; only those are written");
    return held;
  }

  bool IsIndividual(int32_t rin) const { return rin >= 1 && rin <= individual_count_; }
  bool IsMarriage(int32_t number) const { return number >= 1 && number <= marriage_count_; }

  void LeaveOut(std::string_view who, int32_t number, const std::string& what) {
    result_.left_out.push_back(std::string(who) + " " + std::to_string(number) + ": " + what);
  }

  // Number 0 passes without a report. Any other number outside 1 to name_count_ is listed and
  // gives an empty text, so the caller carries on with the remaining fields.
  std::string Name(int32_t rin, std::string_view field, int32_t number) {
    if (number != 0 && (number < 1 || number > name_count_)) {
      LeaveOut("RIN", rin,
               std::string(field) + " refers to name " + std::to_string(number) +
                   ", which NAME2.DAT does not hold; left out");
      return {};
    }
    return ReadName(database_, number);
  }

  void WriteHeader() {
    lines_.Record({}, "HEAD");
    lines_.Text(1, "SOUR", kExportSource);
    lines_.Text(2, "NAME", "Kindrex");
    lines_.Text(1, "GEDC", {});
    lines_.Text(2, "VERS", "5.5.1");
    lines_.Text(2, "FORM", "LINEAGE-LINKED");
    lines_.Text(1, "CHAR", "UTF-8");
    lines_.Pointer(1, "SUBM", kSubmitterXref);
    // Who made the file is not known to the database; the record is there because a reader
    // that checks the standard refuses a file without one.
    lines_.Record(kSubmitterXref, "SUBM");
    lines_.Text(1, "NAME", "Unknown");
  }

  void WriteEvent(int32_t rin, std::string_view tag, std::string_view event,
                  const DateField& date, const std::array<int32_t, 4>& place) {
    const GedcomDate gedcom_date = GedcomDateOf(date);
    if (!gedcom_date.left_out.empty()) {
      LeaveOut("RIN", rin, std::string(event) + " date: " + gedcom_date.left_out);
    }
    std::array<std::string, 4> texts;
    for (size_t p = 0; p < texts.size(); ++p) {
      texts[p] = Name(rin, std::string(event) + " place part " + std::to_string(p + 1), place[p]);
    }
    const std::string place_text = GedcomPlaceOf({texts[0], texts[1], texts[2], texts[3]});
    if (gedcom_date.text.empty() && place_text.empty()) return;
    lines_.Text(1, tag, {});
    if (!gedcom_date.text.empty()) lines_.Text(2, "DATE", Cp437ToUtf8(gedcom_date.text));
    if (!place_text.empty()) lines_.Text(2, "PLAC", Cp437ToUtf8(place_text));
  }

  void WriteIndividual(int32_t rin) {
    const IndividualRecord& person = people_[rin];
    ++result_.individuals;
    lines_.Record(IndividualXref(rin), "INDI");
    const std::string given1 = Name(rin, "Given1", person.Given1);
    const std::string given2 = Name(rin, "Given2", person.Given2);
    const std::string given3 = Name(rin, "Given3", person.Given3);
    const std::string surname = Name(rin, "the surname", person.Surname);
    const std::string title = Name(rin, "the title", person.Title);
    if (given1.empty() && !(given2.empty() && given3.empty())) {
      // The report marks the empty place; a GEDCOM name has no place that can stay empty.
      LeaveOut("RIN", rin, "Given1 is empty but not the given names after it, which move up");
    }
    const PafNameTexts parts{given1, given2, given3, surname, title};
    const std::string name = GedcomNameOf(parts);
    if (!name.empty()) {
      lines_.Text(1, "NAME", Cp437ToUtf8(name));
      // The pieces as well: a reader of NAME alone takes a "/" in a given name for the surname.
      const std::string given = GedcomGivenNamesOf(parts);
      if (!given.empty()) lines_.Text(2, "GIVN", Cp437ToUtf8(given));
      if (!surname.empty()) lines_.Text(2, "SURN", Cp437ToUtf8(surname));
    }
    if (std::optional<char> sex = GedcomSexOf(person.Sex)) {
      lines_.Text(1, "SEX", std::string_view(&*sex, 1));
    }
    WriteEvent(rin, "BIRT", "the birth", person.BirthDate, person.BirthPlace);
    WriteEvent(rin, "CHR", "the christening", person.ChristeningDate, person.ChristeningPlace);
    WriteEvent(rin, "DEAT", "the death", person.DeathDate, person.DeathPlace);
    WriteEvent(rin, "BURI", "the burial", person.BurialDate, person.BurialPlace);
    if (IsMarriage(person.ParentsMarriage)) {
      lines_.Pointer(1, "FAMC", FamilyXref(person.ParentsMarriage));
    } else if (person.ParentsMarriage != 0) {
      LeaveOut("RIN", rin, "the parents' marriage " + std::to_string(person.ParentsMarriage) +
                               " is not in MARR2.DAT; left out");
    }
    WriteOwnMarriages(rin, person);
    std::string id_text(person.IdText.begin(),
                        std::find(person.IdText.begin(), person.IdText.end(), '\0'));
    id_text.erase(0, std::min(id_text.find_first_not_of(' '), id_text.size()));
    while (!id_text.empty() && id_text.back() == ' ') id_text.pop_back();
    if (!id_text.empty()) lines_.Text(1, "REFN", Cp437ToUtf8(id_text));
  }

  // The chain that the report walks: a man's next marriage is the husband's link of each
  // marriage, anyone else's the wife's.
  void WriteOwnMarriages(int32_t rin, const IndividualRecord& person) {
    const uint32_t walk = ++walks_;
    for (int32_t m = person.FirstMarriage; m != 0;) {
      if (!IsMarriage(m)) {
        LeaveOut("RIN", rin, "the chain of marriages refers to marriage " + std::to_string(m) +
                                 ", which MARR2.DAT does not hold; it ends there");
        break;
      }
      if (seen_marriages_[m] == walk) {
        LeaveOut("RIN", rin, "the chain of marriages comes back to marriage " +
                                 std::to_string(m) + "; it ends there");
        break;
      }
      seen_marriages_[m] = walk;
      lines_.Pointer(1, "FAMS", FamilyXref(m));
      m = person.Sex == 'M' ? marriages_[m].HusbandNextMarriage : marriages_[m].WifeNextMarriage;
    }
    WriteMarriagesOutOfChain(rin, walk);
  }

  // A family that names the person as a partner is theirs even where their chain does not
  // reach it (two wives, a husband without a sex): a FAM without the partner's FAMS is a link
  // that readers report as broken.
  void WriteMarriagesOutOfChain(int32_t rin, uint32_t walk) {
    for (int32_t m : named_in_[rin]) {
      if (seen_marriages_[m] == walk) continue;
      seen_marriages_[m] = walk;
      lines_.Pointer(1, "FAMS", FamilyXref(m));
    }
  }

  // RIN 0 means that no such spouse is recorded, so nothing is listed. The range test must come
  // before the look into people_.
  void WriteSpouse(int32_t m, std::string_view tag, std::string_view role, int32_t rin) {
    if (rin == 0) return;
    if (!IsIndividual(rin)) {
      LeaveOut("marriage", m, "the " + std::string(role) + " RIN " + std::to_string(rin) +
                                  " is not in INDIV2.DAT; left out");
    } else if (IsDeleted(people_[rin])) {
      LeaveOut("marriage", m, "the " + std::string(role) + " RIN " + std::to_string(rin) +
                                  " is a deleted record; left out");
    } else {
      lines_.Pointer(1, tag, IndividualXref(rin));
    }
  }

  void WriteFamily(int32_t m) {
    const MarriageRecord& marriage = marriages_[m];
    ++result_.families;
    lines_.Record(FamilyXref(m), "FAM");
    WriteSpouse(m, "HUSB", "husband", marriage.Husband);
    WriteSpouse(m, "WIFE", "wife", marriage.Wife);
    const uint32_t walk = ++walks_;
    // The step to NextSibling runs after the body, when child is known to be a valid index. A
    // deleted child gets no CHIL line, but its link is still followed so that the siblings after
    // it are not lost.
    for (int32_t child = marriage.FirstChild; child != 0; child = people_[child].NextSibling) {
      if (!IsIndividual(child)) {
        LeaveOut("marriage", m, "the chain of children refers to RIN " + std::to_string(child) +
                                    ", which INDIV2.DAT does not hold; it ends there");
        return;
      }
      if (seen_people_[child] == walk) {
        LeaveOut("marriage", m, "the chain of children comes back to RIN " +
                                    std::to_string(child) + "; it ends there");
        return;
      }
      seen_people_[child] = walk;
      if (IsDeleted(people_[child])) {
        LeaveOut("marriage", m, "the child RIN " + std::to_string(child) +
                                    " is a deleted record; left out");
      } else {
        lines_.Pointer(1, "CHIL", IndividualXref(child));
      }
    }
  }

  const PafDatabase& database_;
  GedcomExport& result_;
  GedcomWriter lines_;
  int32_t individual_count_ = 0;
  int32_t marriage_count_ = 0;
  int32_t name_count_ = 0;
  std::vector<IndividualRecord> people_;
  std::vector<MarriageRecord> marriages_;
  // The walk that last passed each record, so that a chain that comes back is caught without
  // clearing a table for every chain.
  std::vector<uint32_t> seen_people_;
  std::vector<uint32_t> seen_marriages_;
  uint32_t walks_ = 0;
  // The marriages that name each RIN as husband or wife, in marriage order.
  std::vector<std::vector<int32_t>> named_in_;
};

}  // namespace

GedcomExport ExportGedcom(const PafDatabase& database) {
  GedcomExport result;
  RecordWalk(database, result).Run();
  return result;
}

}  // namespace kr
