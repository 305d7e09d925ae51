#include "search/individual_search.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "paf/database_readers.h"
#include "paf/date_fields.h"
#include "paf/name_tree.h"
#include "platform/cp437.h"
#include "platform/pc_text.h"
#include "platform/text_screen.h"
#include "search/field_editor.h"
#include "search/nearest_names.h"
#include "search/search_form.h"
#include "search/search_form_fields.h"
#include "ui/keyboard.h"
#include "ui/message_line.h"

namespace kr {
namespace {

struct SearchColours {
  int normal_fg;
  int normal_bg;
  int message_fg;
  int message_bg;
};

// What the user has asked for, one call of the search long. A criterion is set only when its
// field is left by any way but F2, so the texts on the form can be ahead of the criteria.
struct SearchCriteria {
  // As typed (UTF-8; a PAF database's form takes only what code page 437 has).
  std::array<std::string, kSearchFieldCount> Text;
  // Name and place fields: the name numbers that match, in increasing order; none for no
  // criterion. A text ending in "*" stands for every name that begins with the text before it.
  std::array<std::vector<int32_t>, kSearchFieldCount> NameNumbers;
  // In capitals; empty for none.
  std::string Sex;
  // Four zero bytes for none.
  std::array<DateField, kEventCount> Date{};
};

enum class MatchAnswer { Accept, GoOn, GiveUp };

// How a scan ended: a person accepted, the search given up, or the last RIN reached.
enum class ScanEnd { Accepted, GaveUp, NoMatch, NoMoreMatches };

constexpr int kHintRow = 25;

constexpr int kNearNamesRow = kMessageRow + 1;
constexpr std::string_view kDateForms = "Dates are typed as 12 JAN 1850, ABT 1850 or 1850.";
constexpr std::string_view kSexValues = "The sex is M, F or left blank.";

// The same lists of names serve every name and place field of a kind: a surname is looked for
// among surnames, a place among the places of every event.
enum class NameGroup { Surnames, GivenNames, Titles, Places };

NameGroup GroupOfField(SearchField field) {
  switch (field) {
    case SearchField::Surname:
      return NameGroup::Surnames;
    case SearchField::Given1:
    case SearchField::Given2:
    case SearchField::Given3:
      return NameGroup::GivenNames;
    case SearchField::Title:
      return NameGroup::Titles;
    default:
      return NameGroup::Places;
  }
}

bool InGroup(SearchField field, NameGroup group) {
  const FieldKind kind = KindOfField(field);
  return (kind == FieldKind::Name || kind == FieldKind::Place) && GroupOfField(field) == group;
}

std::span<const uint8_t> NamesFile(const PafDatabase& database) {
  return DatabaseFileBytes(database, DatabaseFile::Names);
}

// The header's count, but no further than the records INDIV2.DAT holds: a damaged header can
// claim millions of records, and a scan over records that are not there would keep the user
// waiting for nothing.
int32_t LastRinToScan(const PafDatabase& database) {
  int32_t count = ReadRecordCount(database, "INDIV2.DAT");
  const size_t size = DatabaseFileBytes(database, DatabaseFile::Individuals).size();
  // The last RIN whose whole record is in the file, after the header record; a record cut short
  // reads as empty and is no individual to offer.
  size_t present = size < kIndividualRecordSize ? 0 : size / kIndividualRecordSize - 1;
  return present < static_cast<size_t>(std::max(count, 0)) ? static_cast<int32_t>(present)
                                                            : count;
}

// Every text that somebody's record holds in a field of the group, as UTF-8, each once: the
// name file also holds the names of the other fields, which would only mislead here.
std::vector<std::string> NamesInUse(const PafDatabase& database, NameGroup group) {
  std::set<int32_t> numbers;
  IndividualRecord record;
  const int32_t last_rin = LastRinToScan(database);
  for (int32_t rin = 1; rin <= last_rin; ++rin) {
    ReadIndividual(database, rin, record);
    for (int index = 0; index < kSearchFieldCount; ++index) {
      const auto field = static_cast<SearchField>(index);
      if (!InGroup(field, group)) continue;
      if (const int32_t number = NameNumberOfField(record, field); number > 0) {
        numbers.insert(number);
      }
    }
  }
  std::set<std::string> names;
  for (const int32_t number : numbers) {
    std::string name = ReadName(database, number);
    if (!name.empty()) names.insert(Cp437ToUtf8(name));
  }
  return {names.begin(), names.end()};
}

// Shown in the form's colours, not the message colours, as the user has always seen it. The
// names nearest the one typed, on the row below, help the user mend a misspelling.
void ShowNameNotFound(const PafDatabase& database, SearchField field, std::string_view typed) {
  const std::vector<std::string> in_use = NamesInUse(database, GroupOfField(field));
  const std::string near = NearestNamesRow(NearestNames(in_use, typed), kScreenColumns);
  if (!near.empty()) {
    LocateCursor(kNearNamesRow, 1);
    PrintUtf8(near);
  }
  // Last, so that the cursor waits behind the message as it always has.
  ShowAndWait(kMessageRow, 1, "Name not found in NAME2.DAT.  Hit <Enter>", 60);
  BlankRow(kNearNamesRow, kScreenColumns);
}

// A text the form cannot read would find nobody, or be passed over, without a word of why.
void ShowWhatTheFieldTakes(std::string_view forms) {
  ShowAndWait(kMessageRow, 1, std::string(forms) + "  Hit <Enter>", kScreenColumns);
}

// The name numbers a name or place text stands for; none when the tree holds no such name.
std::vector<int32_t> NameNumbersOf(const PafDatabase& database, std::string_view text) {
  if (text.ends_with('*')) {
    return NamesStartingWith(NamesFile(database), text.substr(0, text.size() - 1));
  }
  const int32_t number = FindName(database, text);
  if (number == 0) return {};
  return {number};
}

// Checks the text of a field just left and takes it as the field's criterion. False when the
// text cannot stand (a name that NAME2.DAT does not hold, a sex other than M or F, a date the
// form cannot read), so that the user must edit the field again.
bool TakeCriterion(const PafDatabase& database, SearchField field, SearchCriteria& criteria) {
  const int index = static_cast<int>(field);
  // The database's own character set; the form took nothing that it lacks.
  const std::string text = Utf8ToCp437(criteria.Text[index]);
  switch (KindOfField(field)) {
    case FieldKind::Name:
    case FieldKind::Place: {
      std::vector<int32_t> numbers;
      if (!text.empty()) {
        numbers = NameNumbersOf(database, text);
        if (numbers.empty()) {
          const std::string_view typed = criteria.Text[index];
          ShowNameNotFound(database, field, typed.substr(0, typed.find_last_not_of('*') + 1));
          return false;
        }
      }
      criteria.NameNumbers[index] = std::move(numbers);
      return true;
    }
    case FieldKind::Sex: {
      std::string sex = ToCapitals(text);
      if (!sex.empty() && sex != "M" && sex != "F") {
        ShowWhatTheFieldTakes(kSexValues);
        return false;
      }
      criteria.Sex = sex;
      return true;
    }
    case FieldKind::Date:
      if (!text.empty() && !IsSearchDateText(text)) {
        ShowWhatTheFieldTakes(kDateForms);
        return false;
      }
      criteria.Date[EventOfField(field)] = text.empty() ? DateField{} : EncodeDate(text);
      return true;
  }
  return true;
}

bool MeetsCriteria(const SearchCriteria& criteria, const IndividualRecord& record) {
  for (int index = 0; index < kSearchFieldCount; ++index) {
    const std::vector<int32_t>& wanted = criteria.NameNumbers[index];
    if (!wanted.empty() &&
        !std::binary_search(wanted.begin(), wanted.end(),
                            NameNumberOfField(record, static_cast<SearchField>(index)))) {
      return false;
    }
  }
  if (!criteria.Sex.empty() && criteria.Sex != std::string(1, record.Sex)) return false;
  for (int event = 0; event < kEventCount; ++event) {
    const DateField& wanted = criteria.Date[event];
    if (wanted != DateField{} && wanted != DateOfEvent(record, event)) return false;
  }
  return true;
}

// True when the user confirms giving up; false after "N", the texts and criteria kept.
bool ConfirmQuit() {
  PrintAt(kMessageRow, 1, "Are you sure? (Y/N)");
  if (WaitForYesOrNo()) return true;
  BlankRow(kMessageRow, 60);
  return false;
}

MatchAnswer ConfirmMatch(const PafDatabase& database, int32_t rin, const IndividualRecord& record,
                         const SearchColours& colours) {
  DrawSearchForm();
  ShowIndividual(database, colours.normal_fg, colours.normal_bg, record);
  PrintAt(kMessageRow, 1, "RIN =" + NumberForm(rin) + " Is this the match? (Y/N)",
          colours.message_fg, colours.message_bg);
  SetColours(colours.normal_fg, colours.normal_bg);
  if (WaitForYesOrNo()) return MatchAnswer::Accept;
  BlankRow(kMessageRow, 46);
  PrintAt(kMessageRow, 1, "Continue with the search? (Y/N)", colours.message_fg,
          colours.message_bg);
  SetColours(colours.normal_fg, colours.normal_bg);
  if (!WaitForYesOrNo()) return MatchAnswer::GiveUp;
  PrintText(" Y");
  return MatchAnswer::GoOn;
}

void DrawFormWithHints(const SearchColours& colours) {
  SetColours(colours.normal_fg, colours.normal_bg);
  DrawSearchForm();
  SetColours(colours.message_fg, colours.message_bg);
  PrintAt(kHintRow, 1, "F1 - Search");
  PrintAt(kHintRow, 15, "F2 - Quit");
  SetColours(colours.normal_fg, colours.normal_bg);
}

// The form as the user filled it in, in place of the last individual offered and refused, so
// that the search can be refined from what was asked for.
void ShowCriteria(const SearchCriteria& criteria, const SearchColours& colours) {
  DrawFormWithHints(colours);
  for (int index = 0; index < kSearchFieldCount; ++index) {
    const FieldPlace place = PlaceOfField(static_cast<SearchField>(index));
    LocateCursor(place.row, place.column);
    PrintUtf8In(criteria.Text[index], place.width);
  }
}

// Every scan reads the database as it is when F1 is pressed.
ScanEnd ScanIndividuals(PafDatabase& database, const SearchCriteria& criteria,
                        const SearchColours& colours, IndividualRecord& record, int32_t& rin) {
  PrintAt(kMessageRow, 1, "Searching ...");
  ReopenDatabase(database);
  const int32_t last_rin = LastRinToScan(database);
  bool offered = false;
  for (rin = 1; rin <= last_rin; ++rin) {
    ReadIndividual(database, rin, record);
    if (!MeetsCriteria(criteria, record)) continue;
    switch (ConfirmMatch(database, rin, record, colours)) {
      case MatchAnswer::Accept:
        return ScanEnd::Accepted;
      case MatchAnswer::GiveUp:
        return ScanEnd::GaveUp;
      case MatchAnswer::GoOn:
        offered = true;
        break;
    }
  }
  return offered ? ScanEnd::NoMoreMatches : ScanEnd::NoMatch;
}

// Said over the last question of the scan, which is longer, in the message colours; then the
// form comes back with what was typed, so that the user can widen or mend the search.
void SayScanFoundNoMore(ScanEnd end, const SearchCriteria& criteria,
                        const SearchColours& colours) {
  ShowCriteria(criteria, colours);
  const std::string_view said =
      end == ScanEnd::NoMoreMatches ? "No more matches.  Hit <Enter>" : "No match found.  Hit <Enter>";
  PrintAt(kMessageRow, 1, said, colours.message_fg, colours.message_bg);
  SetColours(colours.normal_fg, colours.normal_bg);
  WaitKey();
  BlankRow(kMessageRow, kScreenColumns);
}

}  // namespace

void SearchIndividual(PafDatabase& database, int32_t& rin, int normal_fg, int normal_bg,
                      int message_fg, int message_bg, IndividualRecord& record) {
  ReopenDatabase(database);
  const SearchColours colours{normal_fg, normal_bg, message_fg, message_bg};
  SearchCriteria criteria;
  DrawFormWithHints(colours);

  SearchField field = SearchField::Surname;
  for (;;) {
    FieldPlace place = PlaceOfField(field);
    LocateCursor(place.row, place.column);
    int exit_code = EditField(criteria.Text[static_cast<int>(field)], place.width);
    if (exit_code == FieldQuit) {
      if (ConfirmQuit()) {
        rin = -1;
        return;
      }
      field = SearchField::Surname;
      continue;
    }
    if (!TakeCriterion(database, field, criteria)) continue;
    if (exit_code != FieldSearch) {
      field = FieldAfterExit(field, exit_code);
      continue;
    }
    switch (const ScanEnd end = ScanIndividuals(database, criteria, colours, record, rin)) {
      case ScanEnd::Accepted:
        return;
      case ScanEnd::GaveUp:
        rin = -1;
        return;
      case ScanEnd::NoMatch:
      case ScanEnd::NoMoreMatches:
        SayScanFoundNoMore(end, criteria, colours);
        break;
    }
  }
}

}  // namespace kr
