#include "search/search_dialogue.h"

#include <array>

#include "platform/pc_text.h"
#include "platform/text_screen.h"
#include "search/nearest_names.h"
#include "search/search_form.h"
#include "ui/keyboard.h"
#include "ui/message_line.h"

namespace kr {
namespace {

enum class MatchAnswer { Accept, GoOn, GiveUp };

// How a scan ended: a person accepted, the search given up, or the last RIN reached.
enum class ScanEnd { Accepted, GaveUp, NoMatch, NoMoreMatches };

constexpr int kHintRow = 25;
constexpr int kNearNamesRow = kMessageRow + 1;
constexpr std::string_view kSexValues = "The sex is M, F or left blank.";

// True when the user confirms giving up; false after "N", the texts and criteria kept.
bool ConfirmQuit() {
  PrintAt(kMessageRow, 1, "Are you sure? (Y/N)");
  if (WaitForYesOrNo()) return true;
  BlankRow(kMessageRow, 60);
  return false;
}

MatchAnswer ConfirmMatch(SearchSource& source, int32_t rin, const SearchColours& colours) {
  DrawSearchForm();
  source.ShowPerson(rin);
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
void ShowTexts(const std::array<std::string, kSearchFieldCount>& texts,
               const SearchColours& colours) {
  DrawFormWithHints(colours);
  for (int index = 0; index < kSearchFieldCount; ++index) {
    const FieldPlace place = PlaceOfField(static_cast<SearchField>(index));
    LocateCursor(place.row, place.column);
    PrintUtf8In(texts[index], place.width);
  }
}

// Every scan reads the people as they are when F1 is pressed.
ScanEnd Scan(SearchSource& source, const SearchColours& colours, int32_t& rin) {
  PrintAt(kMessageRow, 1, "Searching ...");
  const int32_t last_rin = source.StartScan();
  bool offered = false;
  for (rin = 1; rin <= last_rin; ++rin) {
    if (!source.Matches(rin)) continue;
    switch (ConfirmMatch(source, rin, colours)) {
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

// Said over the last question of the scan, in the message colours, on the form as it was
// filled in, so that the user can widen or mend the search.
void SayScanFoundNoMore(ScanEnd end, const std::array<std::string, kSearchFieldCount>& texts,
                        const SearchColours& colours) {
  ShowTexts(texts, colours);
  const std::string_view said = end == ScanEnd::NoMoreMatches ? "No more matches.  Hit <Enter>"
                                                              : "No match found.  Hit <Enter>";
  PrintAt(kMessageRow, 1, said, colours.message_fg, colours.message_bg);
  SetColours(colours.normal_fg, colours.normal_bg);
  WaitKey();
  BlankRow(kMessageRow, kScreenColumns);
}

bool TakeSex(std::string_view text) {
  const std::string sex = ToCapitals(text);
  if (sex.empty() || sex == "M" || sex == "F") return true;
  ShowWhatTheFieldTakes(kSexValues);
  return false;
}

}  // namespace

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

void ShowNameNotFound(std::string_view message, const std::vector<std::string>& near_names,
                      std::string_view typed) {
  const std::string near =
      NearestNamesRow(NearestNames(near_names, typed), kScreenColumns);
  if (!near.empty()) {
    LocateCursor(kNearNamesRow, 1);
    PrintUtf8(near);
  }
  // Last, so that the cursor waits behind the message as it always has.
  ShowAndWait(kMessageRow, 1, std::string(message) + "  Hit <Enter>", 60);
  BlankRow(kNearNamesRow, kScreenColumns);
}

void ShowWhatTheFieldTakes(std::string_view forms) {
  ShowAndWait(kMessageRow, 1, std::string(forms) + "  Hit <Enter>", kScreenColumns);
}

int32_t RunSearchDialogue(SearchSource& source, const SearchColours& colours) {
  // As typed, UTF-8; a criterion is taken only when its field is left by any way but F2, so
  // the texts can be ahead of the criteria.
  std::array<std::string, kSearchFieldCount> texts;
  DrawFormWithHints(colours);
  SearchField field = SearchField::Surname;
  for (;;) {
    const FieldPlace place = PlaceOfField(field);
    LocateCursor(place.row, place.column);
    std::string& text = texts[static_cast<int>(field)];
    const int exit_code = EditField(text, source.RoomOf(field));
    if (exit_code == FieldQuit) {
      if (ConfirmQuit()) return -1;
      field = SearchField::Surname;
      continue;
    }
    const bool taken = KindOfField(field) == FieldKind::Sex
                           ? TakeSex(text) && source.TakeCriterion(field, text)
                           : source.TakeCriterion(field, text);
    if (!taken) continue;
    if (exit_code != FieldSearch) {
      field = FieldAfterExit(field, exit_code);
      continue;
    }
    int32_t rin = 0;
    switch (const ScanEnd end = Scan(source, colours, rin)) {
      case ScanEnd::Accepted:
        return rin;
      case ScanEnd::GaveUp:
        return -1;
      case ScanEnd::NoMatch:
      case ScanEnd::NoMoreMatches:
        SayScanFoundNoMore(end, texts, colours);
        break;
    }
  }
}

}  // namespace kr
