#include "formats/report_json.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "family/person_names.h"
#include "platform/cp437.h"
#include "relations/report_driver.h"
#include "report/index_of_names.h"
#include "report/reached_from.h"
#include "report/relative_listing.h"

namespace kr {
namespace {

using Json = nlohmann::ordered_json;

struct IndexEntry {
  IndexPlace place;
  int32_t rin;
  std::string name;
  std::string code;
  bool starting;
};

IndexEntry MakeIndexEntry(const FamilyTree& tree, std::string name, std::string_view after,
                          int32_t rin, std::string code, bool starting) {
  IndexPlace place = PlaceInIndex(tree, name + std::string(after));
  return {std::move(place), rin, std::move(name), std::move(code), starting};
}

Json Person(const FamilyTree& tree, int32_t rin, const PersonFacts& facts,
            const std::string& code) {
  const TextCode texts = tree.Texts();
  return Json{{"rin", rin},
              {"id", TextAsUtf8(texts, tree.Identifier(rin))},
              {"name", TextAsUtf8(texts, DisplayName(facts.names))},
              {"index_name", TextAsUtf8(texts, IndexName(facts.names))},
              {"years", PlainYears(facts)},
              {"code", Cp437ToUtf8(code)}};
}

// walk runs the report's walk with the visitor it is given.
template <typename Walk>
ReportOutcome Document(int32_t starting_rin, const FamilyTree& tree, std::string& text,
                       Walk walk) {
  text.clear();
  Json sections = Json::array();
  std::vector<IndexEntry> index;
  ReportOutcome result =
      walk([&](const SectionWords& words, const std::vector<int32_t>& rins,
               const std::vector<Pedigree>& pedigrees) {
        Json persons = Json::array();
        PersonFacts listed;
        for (size_t i = 0; i < rins.size(); ++i) {
          const int32_t rin = rins[i];
          tree.Describe(rin, listed);
          const std::string code = SectionCode(words.male_code, words.female_code, listed.sex);
          persons.push_back(Person(tree, rin, listed, code));
          persons.back()["via"] = ReachedChain(rin);
          // Only where it applies, so that a tree of birth families alone (every PAF tree)
          // gives the document it always gave.
          if (const std::string_view word = PedigreeWord(pedigrees[i]); !word.empty()) {
            persons.back()["pedigree"] = word;
          }
          index.push_back(
              MakeIndexEntry(tree, IndexName(listed.names), " - " + code, rin, code, false));
        }
        sections.push_back(Json{{"title", Cp437ToUtf8(words.title)},
                                {"male_code", Cp437ToUtf8(words.male_code)},
                                {"female_code", Cp437ToUtf8(words.female_code)},
                                {"count", rins.size()},
                                {"persons", std::move(persons)}});
        return true;
      });
  if (!Ran(result)) return result;

  PersonFacts starting_facts;
  tree.Describe(starting_rin, starting_facts);
  index.push_back(MakeIndexEntry(tree, IndexName(starting_facts.names),
                                 " - INDEX BASED ON THIS INDIVIDUAL<<<", starting_rin, {}, true));
  std::stable_sort(index.begin(), index.end(), [](const IndexEntry& left, const IndexEntry& right) {
    return left.place.order < right.place.order;
  });
  Json index_lines = Json::array();
  const TextCode texts = tree.Texts();
  for (const IndexEntry& entry : index) {
    index_lines.push_back(Json{{"line", TextAsUtf8(texts, entry.place.printed)},
                               {"rin", entry.rin},
                               {"name", TextAsUtf8(texts, entry.name)},
                               {"code", entry.starting ? Json() : Json(Cp437ToUtf8(entry.code))}});
  }
  const std::string heading_name = ReportHeadingName(tree, starting_rin);
  Json starting = Person(tree, starting_rin, starting_facts, {});
  starting["code"] = nullptr;
  const Json document{{"heading", TextAsUtf8(texts, ReportHeadingText(heading_name))},
                      {"starting", std::move(starting)},
                      {"sections", std::move(sections)},
                      {"index", std::move(index_lines)}};
  text = document.dump(2) + "\n";
  return result;
}

}  // namespace

ReportOutcome ReportJson(int32_t starting_rin, PafDatabase& database, RunSettings& settings,
                         std::string& text) {
  const PafFamily tree = PafTreeOf(database, settings);
  return Document(starting_rin, tree, text, [&](const SectionVisitor& visit) {
    return WalkRelatives(starting_rin, database, settings, visit);
  });
}

ReportOutcome ReportJson(int32_t starting_rin, const FamilyTree& tree, RunSettings& settings,
                         std::string& text) {
  return Document(starting_rin, tree, text, [&](const SectionVisitor& visit) {
    return WalkRelatives(starting_rin, tree, settings, visit);
  });
}

}  // namespace kr
