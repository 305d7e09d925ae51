/*
 * Holds the layout of the search form and the cursor's way through it in one table, and ties the
 * form's fields to the members of an individual record. Position and movement are looked up by
 * field number; kind, event and place part are computed from that number instead. The computation
 * relies on the order of SearchField: names and sex first, then a date and four places for each
 * event. Changing that order means changing the table and the arithmetic together.
 */
#include "search/search_form_fields.h"

#include <array>

namespace kr {
namespace {

using F = SearchField;

// Following next visits the fields in numerical order and returns to Surname after BurialPlace4;
// previous is its exact reverse. Up and down need not undo each other: down from BirthPlace4 leads
// to ChristeningDate, but up from there leads to BirthPlace3.
struct FieldRow {
  F field;
  FieldPlace place;
  F next;      // Enter, Tab
  F previous;  // Shift-Tab
  F up;
  F down;
};

// One row per field, in the order of SearchField. Up and Down move between the columns of
// neighbouring rows of the form, wrapping from the burial places round to the names.
constexpr std::array<FieldRow, kSearchFieldCount> kFieldRows{{
    {F::Surname, {3, 10, 17}, F::Given1, F::BurialPlace4, F::BurialPlace3, F::Given2},
    {F::Given1, {3, 36, 17}, F::Sex, F::Surname, F::BurialPlace4, F::Given3},
    {F::Sex, {3, 59, 1}, F::Given2, F::Given1, F::BurialPlace4, F::Title},
    {F::Given2, {4, 9, 17}, F::Given3, F::Sex, F::Surname, F::BirthDate},
    {F::Given3, {4, 36, 17}, F::Title, F::Given2, F::Given1, F::BirthDate},
    {F::Title, {4, 61, 17}, F::BirthDate, F::Given3, F::Sex, F::BirthDate},
    {F::BirthDate, {6, 13, 17}, F::BirthPlace1, F::Title, F::Given2, F::BirthPlace1},
    {F::BirthPlace1, {7, 9, 17}, F::BirthPlace2, F::BirthDate, F::BirthDate, F::BirthPlace3},
    {F::BirthPlace2, {7, 44, 17}, F::BirthPlace3, F::BirthPlace1, F::BirthDate, F::BirthPlace4},
    {F::BirthPlace3, {8, 9, 17}, F::BirthPlace4, F::BirthPlace2, F::BirthPlace1,
     F::ChristeningDate},
    {F::BirthPlace4, {8, 44, 17}, F::ChristeningDate, F::BirthPlace3, F::BirthPlace2,
     F::ChristeningDate},
    {F::ChristeningDate, {10, 19, 17}, F::ChristeningPlace1, F::BirthPlace4, F::BirthPlace3,
     F::ChristeningPlace1},
    {F::ChristeningPlace1, {11, 9, 17}, F::ChristeningPlace2, F::ChristeningDate,
     F::ChristeningDate, F::ChristeningPlace3},
    {F::ChristeningPlace2, {11, 44, 17}, F::ChristeningPlace3, F::ChristeningPlace1,
     F::ChristeningDate, F::ChristeningPlace4},
    {F::ChristeningPlace3, {12, 9, 17}, F::ChristeningPlace4, F::ChristeningPlace2,
     F::ChristeningPlace1, F::DeathDate},
    {F::ChristeningPlace4, {12, 44, 17}, F::DeathDate, F::ChristeningPlace3,
     F::ChristeningPlace2, F::DeathDate},
    {F::DeathDate, {14, 13, 17}, F::DeathPlace1, F::ChristeningPlace4, F::ChristeningPlace3,
     F::DeathPlace1},
    {F::DeathPlace1, {15, 9, 17}, F::DeathPlace2, F::DeathDate, F::DeathDate, F::DeathPlace3},
    {F::DeathPlace2, {15, 44, 17}, F::DeathPlace3, F::DeathPlace1, F::DeathDate, F::DeathPlace4},
    {F::DeathPlace3, {16, 9, 17}, F::DeathPlace4, F::DeathPlace2, F::DeathPlace1, F::BurialDate},
    {F::DeathPlace4, {16, 44, 17}, F::BurialDate, F::DeathPlace3, F::DeathPlace2, F::BurialDate},
    {F::BurialDate, {18, 14, 17}, F::BurialPlace1, F::DeathPlace4, F::DeathPlace3,
     F::BurialPlace1},
    {F::BurialPlace1, {19, 9, 17}, F::BurialPlace2, F::BurialDate, F::BurialDate,
     F::BurialPlace3},
    {F::BurialPlace2, {19, 44, 17}, F::BurialPlace3, F::BurialPlace1, F::BurialDate,
     F::BurialPlace4},
    {F::BurialPlace3, {20, 9, 17}, F::BurialPlace4, F::BurialPlace2, F::BurialPlace1,
     F::Surname},
    {F::BurialPlace4, {20, 44, 17}, F::Surname, F::BurialPlace3, F::BurialPlace2, F::Surname},
}};

// The table is indexed by the field; a row out of order would send the cursor astray.
constexpr bool RowsFollowFieldOrder() {
  // A row left out at the end would be zero-filled and count as Surname, so a table that is too
  // short fails here as well.
  for (int i = 0; i < kSearchFieldCount; ++i) {
    if (static_cast<int>(kFieldRows[i].field) != i) return false;
  }
  return true;
}
static_assert(RowsFollowFieldOrder());

// The index is not checked, so field must be one of the enumerators.
const FieldRow& RowOf(SearchField field) { return kFieldRows[static_cast<int>(field)]; }

}  // namespace

FieldPlace PlaceOfField(SearchField field) { return RowOf(field).place; }

// Sex is numbered among the names and so has to be tested before them. From BirthDate on, every
// fifth field is a date: DeathDate is 16, and 16 - 6 = 10 divides by 5, while DeathPlace3 is 19
// and leaves 3.
FieldKind KindOfField(SearchField field) {
  int index = static_cast<int>(field);
  if (field == SearchField::Sex) return FieldKind::Sex;
  if (index < static_cast<int>(SearchField::BirthDate)) return FieldKind::Name;
  return (index - static_cast<int>(SearchField::BirthDate)) % 5 == 0 ? FieldKind::Date
                                                                      : FieldKind::Place;
}

// ChristeningPlace2 is 13, and (13 - 6) / 5 gives event 1. Check the kind first: Title would give
// -1 / 5, which truncates to 0 and passes for birth.
int EventOfField(SearchField field) {
  return (static_cast<int>(field) - static_cast<int>(SearchField::BirthDate)) / 5;
}

// ChristeningPlace2 leaves 7 % 5 = 2, so its part is 1. A date field gives -1, which is no index
// into the places.
int PlacePartOfField(SearchField field) {
  return (static_cast<int>(field) - static_cast<int>(SearchField::BirthDate)) % 5 - 1;
}

// The reference points into record and lasts no longer than it does. Any event outside 0 to 2 is
// taken as burial.
const DateField& DateOfEvent(const IndividualRecord& record, int event) {
  switch (event) {
    case 0:
      return record.BirthDate;
    case 1:
      return record.ChristeningDate;
    case 2:
      return record.DeathDate;
    default:
      return record.BurialDate;
  }
}

// As with DateOfEvent, the result belongs to record and other events fall to burial.
const std::array<int32_t, 4>& PlacesOfEvent(const IndividualRecord& record, int event) {
  switch (event) {
    case 0:
      return record.BirthPlace;
    case 1:
      return record.ChristeningPlace;
    case 2:
      return record.DeathPlace;
    default:
      return record.BurialPlace;
  }
}

int32_t NameNumberOfField(const IndividualRecord& record, SearchField field) {
  switch (field) {
    case SearchField::Surname:
      return record.Surname;
    case SearchField::Given1:
      return record.Given1;
    case SearchField::Given2:
      return record.Given2;
    case SearchField::Given3:
      return record.Given3;
    case SearchField::Title:
      return record.Title;
    default:
      // The kind is tested before the place is indexed, because the part is a valid index for
      // place fields alone. BurialPlace1, number 22, gives event 3 and part 0. Sex and the dates
      // have no name number and yield 0.
      return KindOfField(field) == FieldKind::Place
                 ? PlacesOfEvent(record, EventOfField(field))[PlacePartOfField(field)]
                 : 0;
  }
}

SearchField FieldAfterExit(SearchField field, int exit_code) {
  const FieldRow& row = RowOf(field);
  switch (exit_code) {
    case FieldNext:
      return row.next;
    case FieldPrevious:
      return row.previous;
    case FieldUp:
      return row.up;
    case FieldDown:
      return row.down;
    default:
      // FieldSearch and FieldQuit end up here, so the caller has to act on them itself.
      return field;
  }
}

}  // namespace kr
