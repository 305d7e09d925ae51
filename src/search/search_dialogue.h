#pragma once
// The dialogue of the search form, whatever holds the people searched: the fields visited by
// the navigation table, each checked as it is left, F1 to scan, each match offered in turn, F2
// to give up, and the form given back when the scan finds nobody more.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "search/field_editor.h"
#include "search/search_form_fields.h"

namespace kr {

struct SearchColours {
  int normal_fg;
  int normal_bg;
  int message_fg;
  int message_bg;
};

// The lists of names that serve the name and place fields of a kind: a surname is looked for
// among surnames, a place among the places of every event.
enum class NameGroup { Surnames, GivenNames, Titles, Places };
NameGroup GroupOfField(SearchField field);

// What the people searched give the dialogue.
class SearchSource {
 public:
  virtual ~SearchSource() = default;
  virtual FieldRoom RoomOf(SearchField field) const = 0;
  // Takes the text of a field just left as its criterion (empty: none). False when the text
  // cannot stand, once the user has been told why (ShowNameNotFound, ShowWhatTheFieldTakes);
  // the user then edits the field again. The sex has been checked already.
  virtual bool TakeCriterion(SearchField field, std::string_view text) = 0;
  // Reads the people anew for a scan; the last RIN to scan.
  virtual int32_t StartScan() = 0;
  virtual bool Matches(int32_t rin) = 0;
  // Prints the person into the form on the screen.
  virtual void ShowPerson(int32_t rin) = 0;
};

// Runs the dialogue on a form it draws; the RIN the user accepted, or -1 when the user gave up.
int32_t RunSearchDialogue(SearchSource& source, const SearchColours& colours);

// A name the people do not hold, said in the form's colours, with the names of near_names on
// the row below.
void ShowNameNotFound(std::string_view message, const std::vector<std::string>& near_names,
                      std::string_view typed);
// What the field takes, said in the form's colours.
void ShowWhatTheFieldTakes(std::string_view forms);

}  // namespace kr
