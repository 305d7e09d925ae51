#include "search/tree_search.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text_hash.h"
#include "platform/text_screen.h"
#include "platform/unicode_text.h"
#include "search/search_form.h"
#include "search/search_patterns.h"
#include "tree/gedcom_tree_source.h"

namespace kr {
namespace {

// Long enough for any name or place a user types; the field shows 17 columns of it at a time.
constexpr int kLongestText = 200;
constexpr std::string_view kDateForms = "Dates are typed as 12 MAR 1850, MAR 1850 or 1850.";

// What a field of the form stands for in a person of the tree.
class PersonTexts {
 public:
  PersonTexts(const GedcomTree& tree, int32_t rin) : tree_(tree), person_(tree.Person(rin - 1)) {}

  std::string_view Of(SearchField field) {
    switch (field) {
      case SearchField::Surname:
        return tree_.Text(person_.surname);
      case SearchField::Given1:
        return Names().given[0];
      case SearchField::Given2:
        return Names().given[1];
      case SearchField::Given3:
        return Names().given[2];
      case SearchField::Title:
        return tree_.Text(person_.title);
      default:
        break;
    }
    const int event = EventOfField(field);
    if (KindOfField(field) == FieldKind::Date) return tree_.Text(person_.events[event].date.text);
    if (!places_[event]) places_[event] = PlaceNames(tree_.Text(person_.events[event].place));
    const std::vector<std::string_view>& parts = *places_[event];
    const size_t part = static_cast<size_t>(PlacePartOfField(field));
    return part < parts.size() ? parts[part] : std::string_view();
  }

 private:
  // The given names as a listing splits them, worked out only when a given name is asked for.
  const PersonNames& Names() {
    if (!names_) names_ = GedcomNames(tree_, person_);
    return *names_;
  }

  const GedcomTree& tree_;
  const TreePerson& person_;
  std::optional<PersonNames> names_;
  std::array<std::optional<std::vector<std::string_view>>, kEventCount> places_;
};

DateValue ValueOf(const TreeDate& date) {
  return DateValue{date.year, date.end_year, date.month, date.day};
}

class TreeSource final : public SearchSource {
 public:
  TreeSource(const GedcomTree& tree, const SearchColours& colours)
      : tree_(tree), colours_(colours) {}

  FieldRoom RoomOf(SearchField field) const override {
    const int width = PlaceOfField(field).width;
    return FieldRoom{KindOfField(field) == FieldKind::Sex ? width : kLongestText, width, true};
  }

  bool TakeCriterion(SearchField field, std::string_view text) override {
    const int index = static_cast<int>(field);
    switch (KindOfField(field)) {
      case FieldKind::Name:
      case FieldKind::Place: {
        answers_[index].clear();
        patterns_[index].reset();
        if (text.empty()) return true;
        patterns_[index].emplace(text);
        if (!AnyoneHas(field)) {
          patterns_[index].reset();
          ShowNameNotFound("Name not found in the tree.", NamesInUse(GroupOfField(field)),
                           text.substr(0, text.find_last_not_of('*') + 1));
          return false;
        }
        return true;
      }
      case FieldKind::Sex:
        sex_ = text.empty() ? ' ' : static_cast<char>(text[0] & ~0x20);
        return true;
      case FieldKind::Date: {
        std::optional<SearchDate> date;
        if (!text.empty() && !(date = ReadSearchDate(text))) {
          ShowWhatTheFieldTakes(kDateForms);
          return false;
        }
        dates_[EventOfField(field)] = date;
        return true;
      }
    }
    return true;
  }

  int32_t StartScan() override { return tree_.PersonCount(); }

  bool Matches(int32_t rin) override {
    const TreePerson& person = tree_.Person(rin - 1);
    // A place that an exported database's RINs left free holds nobody to offer.
    if (person.absent) return false;
    if (sex_ != ' ' && person.sex != sex_) return false;
    for (int event = 0; event < kEventCount; ++event) {
      if (dates_[event] && !DateMatches(*dates_[event], ValueOf(person.events[event].date))) {
        return false;
      }
    }
    std::optional<PersonTexts> texts;
    for (int index = 0; index < kSearchFieldCount; ++index) {
      if (!patterns_[index]) continue;
      if (!texts) texts.emplace(tree_, rin);
      if (!FieldMatches(index, texts->Of(static_cast<SearchField>(index)))) return false;
    }
    return true;
  }

  void ShowPerson(int32_t rin) override {
    ShowTreePerson(tree_, rin, colours_.normal_fg, colours_.normal_bg);
  }

 private:
  // A name nobody in the tree has in the field would only say "No match found" after a scan.
  bool AnyoneHas(SearchField field) {
    const int index = static_cast<int>(field);
    for (int32_t rin = 1; rin <= tree_.PersonCount(); ++rin) {
      if (FieldMatches(index, PersonTexts(tree_, rin).Of(field))) return true;
    }
    return false;
  }

  std::vector<std::string> NamesInUse(NameGroup group) const {
    std::set<std::string_view> names;
    for (int32_t rin = 1; rin <= tree_.PersonCount(); ++rin) {
      PersonTexts texts(tree_, rin);
      for (int index = 0; index < kSearchFieldCount; ++index) {
        const auto field = static_cast<SearchField>(index);
        const FieldKind kind = KindOfField(field);
        if ((kind != FieldKind::Name && kind != FieldKind::Place) || GroupOfField(field) != group) {
          continue;
        }
        if (const std::string_view text = texts.Of(field); !text.empty()) names.insert(text);
      }
    }
    return {names.begin(), names.end()};
  }

  // A text beyond ASCII must be folded to be compared; a tree repeats its names and places
  // many times over, so each is folded once a criterion. The texts lie in the tree, which
  // outlives the source.
  bool FieldMatches(int index, std::string_view text) {
    if (IsAscii(text)) return patterns_[index]->Matches(text);
    const auto [answer, added] = answers_[index].try_emplace(text, false);
    if (added) answer->second = patterns_[index]->Matches(text);
    return answer->second;
  }

  const GedcomTree& tree_;
  SearchColours colours_;
  std::array<std::optional<TextPattern>, kSearchFieldCount> patterns_;
  std::array<std::unordered_map<std::string_view, bool, KeyedTextHash>, kSearchFieldCount> answers_;
  char sex_ = ' ';
  std::array<std::optional<SearchDate>, kEventCount> dates_;
};

}  // namespace

int32_t SearchTree(const GedcomTree& tree, const SearchColours& colours) {
  TreeSource source(tree, colours);
  return RunSearchDialogue(source, colours);
}

void ShowTreePerson(const GedcomTree& tree, int32_t rin, int fg, int bg) {
  SetColours(fg, bg);
  PersonTexts texts(tree, rin);
  for (int index = 0; index < kSearchFieldCount; ++index) {
    const auto field = static_cast<SearchField>(index);
    const FieldPlace place = PlaceOfField(field);
    LocateCursor(place.row, place.column);
    if (field == SearchField::Sex) {
      PrintUtf8In(std::string(1, tree.Person(rin - 1).sex), place.width);
    } else {
      PrintUtf8In(texts.Of(field), place.width);
    }
  }
}

}  // namespace kr
