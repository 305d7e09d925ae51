#include "search/individual_search.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "paf/database_readers.h"
#include "paf/date_fields.h"
#include "paf/name_tree.h"
#include "paf/paf_database.h"
#include "platform/cp437.h"
#include "platform/pc_text.h"
#include "search/search_dialogue.h"
#include "search/search_form.h"
#include "search/search_form_fields.h"

namespace kr {
namespace {

constexpr std::string_view kDateForms = "Dates are typed as 12 JAN 1850, ABT 1850 or 1850.";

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
  int32_t count = ReadRecordCount(database, FileNameOf(DatabaseFile::Individuals));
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

// The name numbers a name or place text stands for; none when the tree holds no such name.
std::vector<int32_t> NameNumbersOf(const PafDatabase& database, std::string_view text) {
  if (text.ends_with('*')) {
    return NamesStartingWith(NamesFile(database), text.substr(0, text.size() - 1));
  }
  const int32_t number = FindName(database, text);
  if (number == 0) return {};
  return {number};
}

// A PAF database searched as the PC program searched it: names and places by their number in
// NAME2.DAT, the sex as one character, dates as whole packed fields.
class PafSource final : public SearchSource {
 public:
  PafSource(PafDatabase& database, const SearchColours& colours, IndividualRecord& record)
      : database_(database), colours_(colours), record_(record) {}

  // As wide as long, and only what the database's character set has.
  FieldRoom RoomOf(SearchField field) const override {
    const int width = PlaceOfField(field).width;
    return FieldRoom{width, width};
  }

  bool TakeCriterion(SearchField field, std::string_view typed) override {
    const int index = static_cast<int>(field);
    // The database's own character set; the form took nothing that it lacks.
    const std::string text = Utf8ToCp437(typed);
    switch (KindOfField(field)) {
      case FieldKind::Name:
      case FieldKind::Place: {
        std::vector<int32_t> numbers;
        if (!text.empty()) {
          numbers = NameNumbersOf(database_, text);
          if (numbers.empty()) {
            ShowNameNotFound("Name not found in NAME2.DAT.",
                             NamesInUse(database_, GroupOfField(field)),
                             typed.substr(0, typed.find_last_not_of('*') + 1));
            return false;
          }
        }
        name_numbers_[index] = std::move(numbers);
        return true;
      }
      case FieldKind::Sex:
        sex_ = ToCapitals(text);
        return true;
      case FieldKind::Date:
        if (!text.empty() && !IsSearchDateText(text)) {
          ShowWhatTheFieldTakes(kDateForms);
          return false;
        }
        dates_[EventOfField(field)] = text.empty() ? DateField{} : EncodeDate(text);
        return true;
    }
    return true;
  }

  int32_t StartScan() override {
    ReopenDatabase(database_);
    return LastRinToScan(database_);
  }

  bool Matches(int32_t rin) override {
    ReadIndividual(database_, rin, record_);
    for (int index = 0; index < kSearchFieldCount; ++index) {
      const std::vector<int32_t>& wanted = name_numbers_[index];
      if (!wanted.empty() &&
          !std::binary_search(wanted.begin(), wanted.end(),
                              NameNumberOfField(record_, static_cast<SearchField>(index)))) {
        return false;
      }
    }
    if (!sex_.empty() && sex_ != std::string(1, record_.Sex)) return false;
    for (int event = 0; event < kEventCount; ++event) {
      const DateField& wanted = dates_[event];
      if (wanted != DateField{} && wanted != DateOfEvent(record_, event)) return false;
    }
    return true;
  }

  // The record Matches read last is the person offered.
  void ShowPerson(int32_t) override {
    ShowIndividual(database_, colours_.normal_fg, colours_.normal_bg, record_);
  }

 private:
  PafDatabase& database_;
  SearchColours colours_;
  IndividualRecord& record_;
  // Name and place fields: the name numbers that match, in increasing order; none for no
  // criterion. A text ending in "*" stands for every name that begins with the text before it.
  std::array<std::vector<int32_t>, kSearchFieldCount> name_numbers_;
  std::string sex_;  // in capitals; empty for none
  std::array<DateField, kEventCount> dates_{};  // four zero bytes for none
};

}  // namespace

void SearchIndividual(PafDatabase& database, int32_t& rin, int normal_fg, int normal_bg,
                      int message_fg, int message_bg, IndividualRecord& record) {
  ReopenDatabase(database);
  const SearchColours colours{normal_fg, normal_bg, message_fg, message_bg};
  PafSource source(database, colours, record);
  rin = RunSearchDialogue(source, colours);
}

}  // namespace kr
