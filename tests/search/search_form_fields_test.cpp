/*
 * Checks how the search form moves between fields and how its fields are laid out, with the
 * expectations written as field names instead of numbers. FieldNamed turns a name into a
 * SearchField by its position in kFieldNames, so that array must follow the order of the
 * enumeration or the lookups shift. One test walks kNavigation and compares the four exits of each
 * row with FieldAfterExit. The other samples a few fields for kind, event, place part and
 * position. The tables are constant, so the tests can run in either order.
 */
#include "search/search_form_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace kr {
namespace {

// The fields by the names the form's users know, in the order of SearchField.
const std::array<std::string, kSearchFieldCount> kFieldNames{
    "Surname",           "Given1",           "Sex",
    "Given2",            "Given3",           "Title",
    "Birth date",        "Birth Place1",     "Birth Place2",
    "Birth Place3",      "Birth Place4",     "Christening date",
    "Christening Place1", "Christening Place2", "Christening Place3",
    "Christening Place4", "Death date",      "Death Place1",
    "Death Place2",      "Death Place3",     "Death Place4",
    "Burial date",       "Burial Place1",    "Burial Place2",
    "Burial Place3",     "Burial Place4",
};

// The offset in the array is the value of the field: "Surname" gives 0 and "Birth date", the
// seventh name, gives 6.
SearchField FieldNamed(const std::string& name) {
  auto found = std::find(kFieldNames.begin(), kFieldNames.end(), name);
  // An EXPECT, because the ASSERT macros return without a value and this function has to return
  // one. The name in the message shows which spelling in a table was not found.
  EXPECT_NE(found, kFieldNames.end()) << name;
  return static_cast<SearchField>(found - kFieldNames.begin());
}

// Up and Down are not the reverse of each other, so each way out is written separately: Down from
// Given3 goes to Birth date, but Up from Birth date goes to Given2. Place parts stand in pairs, so
// Down from Birth Place1 goes to Birth Place3, and the last pair wraps round to Surname.
struct NavigationRow {
  const char* field;
  const char* next;
  const char* previous;
  const char* up;
  const char* down;
};

// Field, then where Enter/Tab, Shift-Tab, Up and Down go.
const NavigationRow kNavigation[kSearchFieldCount] = {
    {"Surname", "Given1", "Burial Place4", "Burial Place3", "Given2"},
    {"Given1", "Sex", "Surname", "Burial Place4", "Given3"},
    {"Sex", "Given2", "Given1", "Burial Place4", "Title"},
    {"Given2", "Given3", "Sex", "Surname", "Birth date"},
    {"Given3", "Title", "Given2", "Given1", "Birth date"},
    {"Title", "Birth date", "Given3", "Sex", "Birth date"},
    {"Birth date", "Birth Place1", "Title", "Given2", "Birth Place1"},
    {"Birth Place1", "Birth Place2", "Birth date", "Birth date", "Birth Place3"},
    {"Birth Place2", "Birth Place3", "Birth Place1", "Birth date", "Birth Place4"},
    {"Birth Place3", "Birth Place4", "Birth Place2", "Birth Place1", "Christening date"},
    {"Birth Place4", "Christening date", "Birth Place3", "Birth Place2", "Christening date"},
    {"Christening date", "Christening Place1", "Birth Place4", "Birth Place3",
     "Christening Place1"},
    {"Christening Place1", "Christening Place2", "Christening date", "Christening date",
     "Christening Place3"},
    {"Christening Place2", "Christening Place3", "Christening Place1", "Christening date",
     "Christening Place4"},
    {"Christening Place3", "Christening Place4", "Christening Place2", "Christening Place1",
     "Death date"},
    {"Christening Place4", "Death date", "Christening Place3", "Christening Place2",
     "Death date"},
    {"Death date", "Death Place1", "Christening Place4", "Christening Place3", "Death Place1"},
    {"Death Place1", "Death Place2", "Death date", "Death date", "Death Place3"},
    {"Death Place2", "Death Place3", "Death Place1", "Death date", "Death Place4"},
    {"Death Place3", "Death Place4", "Death Place2", "Death Place1", "Burial date"},
    {"Death Place4", "Burial date", "Death Place3", "Death Place2", "Burial date"},
    {"Burial date", "Burial Place1", "Death Place4", "Death Place3", "Burial Place1"},
    {"Burial Place1", "Burial Place2", "Burial date", "Burial date", "Burial Place3"},
    {"Burial Place2", "Burial Place3", "Burial Place1", "Burial date", "Burial Place4"},
    {"Burial Place3", "Burial Place4", "Burial Place2", "Burial Place1", "Surname"},
    {"Burial Place4", "Surname", "Burial Place3", "Burial Place2", "Surname"},
};

TEST(SearchFormFieldsTest, EveryWayOutOfEveryFieldGoesWhereTheFormPromises) {
  for (const NavigationRow& row : kNavigation) {
    // The four checks below run once for each row, so a failure needs the name of its field to be
    // found in the table.
    SCOPED_TRACE(row.field);
    SearchField field = FieldNamed(row.field);
    EXPECT_EQ(FieldAfterExit(field, FieldNext), FieldNamed(row.next));
    EXPECT_EQ(FieldAfterExit(field, FieldPrevious), FieldNamed(row.previous));
    EXPECT_EQ(FieldAfterExit(field, FieldUp), FieldNamed(row.up));
    EXPECT_EQ(FieldAfterExit(field, FieldDown), FieldNamed(row.down));
  }
}

TEST(SearchFormFieldsTest, KindsEventsAndPlacePartsFollowTheFormLayout) {
  EXPECT_EQ(KindOfField(FieldNamed("Title")), FieldKind::Name);
  EXPECT_EQ(KindOfField(FieldNamed("Sex")), FieldKind::Sex);
  EXPECT_EQ(KindOfField(FieldNamed("Death date")), FieldKind::Date);
  // Events count from 0 in the order of the form, so the christening is 1 and the death 2.
  EXPECT_EQ(EventOfField(FieldNamed("Death date")), 2);
  SearchField place = FieldNamed("Christening Place3");
  EXPECT_EQ(KindOfField(place), FieldKind::Place);
  EXPECT_EQ(EventOfField(place), 1);
  // Place parts count from 0 too, which makes Christening Place3 part 2.
  EXPECT_EQ(PlacePartOfField(place), 2);
  EXPECT_EQ(PlaceOfField(FieldNamed("Sex")).width, 1);
  EXPECT_EQ(PlaceOfField(FieldNamed("Burial date")).column, 14);
}

}  // namespace
}  // namespace kr
