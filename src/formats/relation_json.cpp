#include "formats/relation_json.h"

#include <nlohmann/json.hpp>
#include <set>

#include "family/person_names.h"
#include "platform/cp437.h"

namespace kr {
namespace {

using Json = nlohmann::ordered_json;

Json Words(const RelationWords& words) {
  return words.code.empty() ? Json() : Json(Cp437ToUtf8(words.code));
}

Json Way(const BloodWay& way, const WayWords& words) {
  return Json{{"common", way.common},
              {"line_a", way.line_a},
              {"line_b", way.line_b},
              {"relationship", Cp437ToUtf8(words.b_to_a.words)},
              {"relationship_code", Words(words.b_to_a)},
              {"reverse", Cp437ToUtf8(words.a_to_b.words)},
              {"reverse_code", Words(words.a_to_b)},
              {"generations_a", words.up_from_a},
              {"generations_b", words.up_from_b},
              {"half", way.half}};
}

Json Total(const WayCount& total) {
  return Json{{"count", total.value}, {"exact", !total.saturated}};
}

void Mention(std::set<int32_t>& rins, const BloodWay& way) {
  rins.insert(way.line_a.begin(), way.line_a.end());
  rins.insert(way.line_b.begin(), way.line_b.end());
  rins.insert(way.common.begin(), way.common.end());
}

}  // namespace

std::string RelationJson(const RelationAnswer& answer, const FamilyTree& tree) {
  const FamilyLinks links(tree);
  std::set<int32_t> mentioned{answer.a, answer.b};
  Json blood = Json::array();
  for (const BloodWay& way : answer.blood.listed) {
    blood.push_back(Way(way, DescribeBloodWay(links, way)));
    Mention(mentioned, way);
  }
  Json marriage = Json::array();
  for (const MarriageWay& way : answer.marriage.listed) {
    Json entry = Way(way.way, DescribeMarriageWay(links, way));
    entry["spouse"] =
        way.spouse_of_a ? way.way.line_a[1] : way.way.line_b[way.step_child ? 2 : 1];
    entry["spouse_of"] = way.spouse_of_a ? "a" : way.step_child ? "b_parent" : "b";
    marriage.push_back(std::move(entry));
    Mention(mentioned, way.way);
  }
  Json persons = Json::object();
  PersonFacts facts;
  for (int32_t rin : mentioned) {
    tree.Describe(rin, facts);
    persons[std::to_string(rin)] =
        Json{{"name", TextAsUtf8(tree.Texts(), DisplayName(facts.names))},
             {"years", PlainYears(facts)},
             {"sex", Cp437ToUtf8(std::string(1, facts.sex))}};
  }
  const Json document{
      {"a", answer.a},
      {"b", answer.b},
      {"section", answer.place ? Json(Cp437ToUtf8(answer.place->title)) : Json()},
      {"code", answer.place ? Json(Cp437ToUtf8(answer.place->code)) : Json()},
      {"blood", std::move(blood)},
      {"blood_total", Total(answer.blood.total)},
      {"marriage", std::move(marriage)},
      {"marriage_total", Total(answer.marriage.total)},
      {"persons", std::move(persons)}};
  return document.dump(2) + "\n";
}

}  // namespace kr
