/*
 * Prints the blank search form and, over it, the values of an individual. The labels have fixed
 * positions here, while the values go where the field table puts them, so moving a label means
 * changing that table too. ShowIndividual turns each name number into text through the database
 * and expects the form to be on the screen already.
 */
#include "search/search_form.h"

#include <array>
#include <string>
#include <string_view>

#include "paf/database_readers.h"
#include "paf/date_fields.h"
#include "platform/text_screen.h"

namespace kr {
namespace {

// kFormRows keeps views into these two strings, so they must stay defined above it and unchanged.
const std::string kDoubleRule(79, '=');
const std::string kSingleRule(79, '-');
constexpr std::string_view kPlacesOneTwo = "Place1:                            Place2:";
constexpr std::string_view kPlacesThreeFour = "Place3:                            Place4:";

// Rows 1 to 21 of the form.
const std::array<std::string_view, 21> kFormRows{
    "                              Individual Search",
    kDoubleRule,
    "Surname:                   Given1:                   Sex:",
    "Given2:                    Given3:                   Title:",
    kSingleRule,
    "Birth date:",
    kPlacesOneTwo,
    kPlacesThreeFour,
    kSingleRule,
    "Christening date:",
    kPlacesOneTwo,
    kPlacesThreeFour,
    kSingleRule,
    "Death date:",
    kPlacesOneTwo,
    kPlacesThreeFour,
    kSingleRule,
    "Burial date:",
    kPlacesOneTwo,
    kPlacesThreeFour,
    kDoubleRule,
};

// Neither pads nor cuts text to the field's width: what a shorter text does not cover stays on the
// screen.
void PrintInField(SearchField field, std::string_view text) {
  FieldPlace place = PlaceOfField(field);
  LocateCursor(place.row, place.column);
  PrintText(text);
}

}  // namespace

void DrawSearchForm() {
  ClearScreen();
  for (size_t i = 0; i < kFormRows.size(); ++i) {
    LocateCursor(static_cast<int>(i) + 1, 1);
    PrintText(kFormRows[i]);
  }
}

void ShowIndividual(const PafDatabase& database, int fg, int bg, const IndividualRecord& record) {
  SetColours(fg, bg);
  PrintInField(SearchField::Surname, ReadName(database, record.Surname));
  PrintInField(SearchField::Given1, ReadName(database, record.Given1));
  PrintInField(SearchField::Given2, ReadName(database, record.Given2));
  PrintInField(SearchField::Given3, ReadName(database, record.Given3));
  PrintInField(SearchField::Title, ReadName(database, record.Title));
  // Sex is a single character with no terminator, hence the explicit length of 1.
  PrintInField(SearchField::Sex, std::string_view(&record.Sex, 1));
  for (int event = 0; event < kEventCount; ++event) {
    std::string year = DateYearText(DateOfEvent(record, event));
    // Without a year the date field is left as it stands.
    if (!year.empty()) PrintInField(DateFieldOfEvent(event), year);
    const std::array<int32_t, 4>& places = PlacesOfEvent(record, event);
    for (int part = 0; part < 4; ++part) {
      PrintInField(PlaceFieldOfEvent(event, part), ReadName(database, places[part]));
    }
  }
}

}  // namespace kr
