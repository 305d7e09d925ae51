#pragma once
// The 26 fields of the individual search form: where each one sits, how wide it is, and where
// each way of leaving it goes. The fields are numbered in the order of the form, so that the
// four events repeat the same five-field pattern (date, then Place1 to Place4).
#include <array>
#include <cstdint>

#include "paf/records.h"

namespace kr {

enum class SearchField : uint8_t {
  Surname,
  Given1,
  Sex,
  Given2,
  Given3,
  Title,
  BirthDate,
  BirthPlace1,
  BirthPlace2,
  BirthPlace3,
  BirthPlace4,
  ChristeningDate,
  ChristeningPlace1,
  ChristeningPlace2,
  ChristeningPlace3,
  ChristeningPlace4,
  DeathDate,
  DeathPlace1,
  DeathPlace2,
  DeathPlace3,
  DeathPlace4,
  BurialDate,
  BurialPlace1,
  BurialPlace2,
  BurialPlace3,
  BurialPlace4,
};

inline constexpr int kSearchFieldCount = 26;
inline constexpr int kEventCount = 4;  // birth, christening, death, burial

// Exit codes of the field editor.
inline constexpr int FieldNext = 0;
inline constexpr int FieldPrevious = -2;
inline constexpr int FieldUp = 1;
inline constexpr int FieldDown = -1;
inline constexpr int FieldSearch = 100;
inline constexpr int FieldQuit = -100;

struct FieldPlace {
  int row;
  int column;
  int width;
};

enum class FieldKind : uint8_t { Name, Sex, Date, Place };

FieldPlace PlaceOfField(SearchField field);
FieldKind KindOfField(SearchField field);
// The event (0 birth to 3 burial) of a date or place field.
int EventOfField(SearchField field);
// For a place field, its part 0 to 3 (Place1 to Place4).
int PlacePartOfField(SearchField field);
// The field the form moves to when field is left with the exit code (FieldNext, FieldPrevious,
// FieldUp or FieldDown); any other code stays in the field.
SearchField FieldAfterExit(SearchField field, int exit_code);

// The record's fields behind the form's fields.
const DateField& DateOfEvent(const IndividualRecord& record, int event);
const std::array<int32_t, 4>& PlacesOfEvent(const IndividualRecord& record, int event);
// The name number of a name or place field.
int32_t NameNumberOfField(const IndividualRecord& record, SearchField field);

constexpr SearchField DateFieldOfEvent(int event) {
  return static_cast<SearchField>(static_cast<int>(SearchField::BirthDate) + 5 * event);
}
constexpr SearchField PlaceFieldOfEvent(int event, int part) {
  return static_cast<SearchField>(static_cast<int>(DateFieldOfEvent(event)) + 1 + part);
}

}  // namespace kr
