#include "formats/report_json.h"

#include <nlohmann/json.hpp>

#include "formats/report_contents.h"
#include "paf/database_readers.h"
#include "platform/cp437.h"
#include "relations/report_identifier.h"
#include "report/reached_from.h"
#include "report/relative_listing.h"

namespace kr {
namespace {

using Json = nlohmann::ordered_json;

Json Person(const PafDatabase& database, const ListedPerson& person) {
  return Json{{"rin", person.rin},
              {"id", Cp437ToUtf8(IdTextOf(person.record))},
              {"name", Cp437ToUtf8(DisplayName(database, person.record))},
              {"index_name", Cp437ToUtf8(IndexName(database, person.record))},
              {"years", PlainYears(person.record)},
              {"code", person.code.empty() ? Json() : Json(Cp437ToUtf8(person.code))}};
}

}  // namespace

std::string PlainYears(const IndividualRecord& record) {
  const std::string years = LifeYears(record);
  return years.size() > 3 ? years.substr(2, years.size() - 3) : std::string();
}

int ReportJson(int32_t starting_rin, PafDatabase& database, IndividualRecord& record,
               RunSettings& settings, std::string& text) {
  text.clear();
  ReportContents contents;
  if (const int result = GatherReport(starting_rin, database, record, settings, contents);
      result != 0) {
    return result;
  }
  Json sections = Json::array();
  for (const ListedSection& section : contents.sections) {
    Json persons = Json::array();
    for (const ListedPerson& person : section.persons) {
      Json listed = Person(database, person);
      listed["via"] = ReachedChain(person.rin);
      persons.push_back(std::move(listed));
    }
    sections.push_back(Json{{"title", Cp437ToUtf8(section.title)},
                            {"male_code", Cp437ToUtf8(section.male_code)},
                            {"female_code", Cp437ToUtf8(section.female_code)},
                            {"count", section.persons.size()},
                            {"persons", std::move(persons)}});
  }
  Json index_lines = Json::array();
  for (const IndexLine& entry : contents.index) {
    index_lines.push_back(Json{{"line", Cp437ToUtf8(entry.line)},
                               {"rin", entry.rin},
                               {"name", Cp437ToUtf8(entry.name)},
                               {"code", entry.starting ? Json() : Json(Cp437ToUtf8(entry.code))}});
  }
  const Json document{{"heading", Cp437ToUtf8(contents.heading)},
                      {"starting", Person(database, contents.starting)},
                      {"sections", std::move(sections)},
                      {"index", std::move(index_lines)}};
  text = document.dump(2) + "\n";
  return 0;
}

}  // namespace kr
