#include "search/individual_search.h"

#include <algorithm>
#include <array>
#include <string>

#include "paf/database_readers.h"
#include "paf/date_fields.h"
#include "platform/pc_text.h"
#include "platform/text_screen.h"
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
  std::array<std::string, kSearchFieldCount> Text;
  // Name and place fields: the name number, 0 for none.
  std::array<int32_t, kSearchFieldCount> NameNumber{};
  // In capitals; empty for none.
  std::string Sex;
  // Four zero bytes for none.
  std::array<DateField, kEventCount> Date{};
};

enum class MatchAnswer { Accept, GoOn, GiveUp };

constexpr int kHintRow = 25;

// Shown in the form's colours, not the message colours, as the user has always seen it.
void ShowNameNotFound() {
  PrintAt(kMessageRow, 1, "Name not found in NAME2.DAT.  Hit <Enter>");
  WaitKey();
  BlankRow(kMessageRow, 60);
}

// Checks the text of a field just left and takes it as the field's criterion. False when the
// text cannot stand (a name that NAME2.DAT does not hold, a letter other than M or F as the
// sex), so that the user must edit the field again.
bool TakeCriterion(const PafDatabase& database, SearchField field, SearchCriteria& criteria) {
  const int index = static_cast<int>(field);
  const std::string& text = criteria.Text[index];
  switch (KindOfField(field)) {
    case FieldKind::Name:
    case FieldKind::Place: {
      int32_t number = text.empty() ? 0 : FindName(database, text);
      if (!text.empty() && number == 0) {
        ShowNameNotFound();
        return false;
      }
      criteria.NameNumber[index] = number;
      return true;
    }
    case FieldKind::Sex: {
      std::string sex = ToCapitals(text);
      if (sex.size() == 1 && sex[0] >= 'A' && sex[0] <= 'Z' && sex != "M" && sex != "F") {
        return false;
      }
      criteria.Sex = sex;
      return true;
    }
    case FieldKind::Date:
      criteria.Date[EventOfField(field)] = text.empty() ? DateField{} : EncodeDate(text);
      return true;
  }
  return true;
}

bool MeetsCriteria(const SearchCriteria& criteria, const IndividualRecord& record) {
  for (int index = 0; index < kSearchFieldCount; ++index) {
    int32_t wanted = criteria.NameNumber[index];
    if (wanted != 0 && wanted != NameNumberOfField(record, static_cast<SearchField>(index))) {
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

// Every scan reads the database as it is when F1 is pressed.
int32_t ScanIndividuals(PafDatabase& database, const SearchCriteria& criteria,
                        const SearchColours& colours, IndividualRecord& record) {
  PrintAt(kMessageRow, 1, "Searching ...");
  ReopenDatabase(database);
  const int32_t last_rin = LastRinToScan(database);
  for (int32_t rin = 1; rin <= last_rin; ++rin) {
    ReadIndividual(database, rin, record);
    if (!MeetsCriteria(criteria, record)) continue;
    switch (ConfirmMatch(database, rin, record, colours)) {
      case MatchAnswer::Accept:
        return rin;
      case MatchAnswer::GiveUp:
        return -1;
      case MatchAnswer::GoOn:
        break;
    }
  }
  return 0;
}

}  // namespace

void SearchIndividual(PafDatabase& database, int32_t& rin, int normal_fg, int normal_bg,
                      int message_fg, int message_bg, IndividualRecord& record) {
  ReopenDatabase(database);
  const SearchColours colours{normal_fg, normal_bg, message_fg, message_bg};
  SearchCriteria criteria;
  SetColours(normal_fg, normal_bg);
  DrawSearchForm();
  SetColours(message_fg, message_bg);
  PrintAt(kHintRow, 1, "F1 - Search");
  PrintAt(kHintRow, 15, "F2 - Quit");
  SetColours(normal_fg, normal_bg);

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
    if (exit_code == FieldSearch) {
      rin = ScanIndividuals(database, criteria, colours, record);
      return;
    }
    field = FieldAfterExit(field, exit_code);
  }
}

}  // namespace kr
