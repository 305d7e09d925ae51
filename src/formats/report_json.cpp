#include "formats/report_json.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "paf/database_readers.h"
#include "platform/cp437.h"
#include "relations/report_driver.h"
#include "report/relative_listing.h"
#include "relations/report_identifier.h"

namespace kr {
namespace {

using Json = nlohmann::ordered_json;

// The index of names holds each line cut to 79 characters and sorts them byte by byte, the
// blanks that pad a short line included.
constexpr size_t kIndexWidth = 79;

struct IndexEntry {
  std::string element;  // cut and padded as the index holds it
  int32_t rin;
  std::string name;
  std::string code;
  bool starting;
};

IndexEntry MakeIndexEntry(std::string name, std::string_view after, int32_t rin,
                          std::string code, bool starting) {
  std::string element = (name + std::string(after)).substr(0, kIndexWidth);
  element.resize(kIndexWidth, ' ');
  return {std::move(element), rin, std::move(name), std::move(code), starting};
}

Json Person(const PafDatabase& database, int32_t rin, const IndividualRecord& record,
            const std::string& code) {
  return Json{{"rin", rin},
              {"id", Cp437ToUtf8(IdTextOf(record))},
              {"name", Cp437ToUtf8(DisplayName(database, record))},
              {"index_name", Cp437ToUtf8(IndexName(database, record))},
              {"years", PlainYears(record)},
              {"code", Cp437ToUtf8(code)}};
}

}  // namespace

std::string PlainYears(const IndividualRecord& record) {
  const std::string years = LifeYears(record);
  return years.size() > 3 ? years.substr(2, years.size() - 3) : std::string();
}

int ReportJson(int32_t starting_rin, PafDatabase& database, IndividualRecord& record,
               RunSettings& settings, std::string& text) {
  text.clear();
  Json sections = Json::array();
  std::vector<IndexEntry> index;
  const int result = WalkRelatives(
      starting_rin, database, record, settings,
      [&](const SectionWords& words, const std::vector<int32_t>& rins) {
        Json persons = Json::array();
        for (int32_t rin : rins) {
          IndividualRecord listed;
          ReadIndividual(database, rin, listed);
          const std::string code = SectionCode(words.male_code, words.female_code, listed.Sex);
          persons.push_back(Person(database, rin, listed, code));
          index.push_back(
              MakeIndexEntry(IndexName(database, listed), " - " + code, rin, code, false));
        }
        sections.push_back(Json{{"title", Cp437ToUtf8(words.title)},
                                {"male_code", Cp437ToUtf8(words.male_code)},
                                {"female_code", Cp437ToUtf8(words.female_code)},
                                {"count", rins.size()},
                                {"persons", std::move(persons)}});
        return true;
      });
  if (result != 0) return result;

  ReadIndividual(database, starting_rin, record);
  index.push_back(MakeIndexEntry(IndexName(database, record), " - INDEX BASED ON THIS INDIVIDUAL<<<",
                                 starting_rin, {}, true));
  std::stable_sort(index.begin(), index.end(), [](const IndexEntry& left, const IndexEntry& right) {
    return left.element < right.element;
  });
  Json index_lines = Json::array();
  for (const IndexEntry& entry : index) {
    std::string line = entry.element;
    line.erase(line.find_last_not_of(' ') + 1);
    index_lines.push_back(Json{{"line", Cp437ToUtf8(line)},
                               {"rin", entry.rin},
                               {"name", Cp437ToUtf8(entry.name)},
                               {"code", entry.starting ? Json() : Json(Cp437ToUtf8(entry.code))}});
  }
  const std::string heading_name = ReportHeadingName(database, starting_rin, record);
  Json starting = Person(database, starting_rin, record, {});
  starting["code"] = nullptr;
  const Json document{{"heading", Cp437ToUtf8(ReportHeadingText(heading_name))},
                      {"starting", std::move(starting)},
                      {"sections", std::move(sections)},
                      {"index", std::move(index_lines)}};
  text = document.dump(2) + "\n";
  return 0;
}

}  // namespace kr
