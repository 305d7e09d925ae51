#include "formats/report_contents.h"

#include <algorithm>
#include <string_view>

#include "family/person_names.h"
#include "relations/report_driver.h"
#include "report/index_of_names.h"
#include "report/relative_listing.h"

namespace kr {
namespace {

struct SortedLine {
  std::string order;
  IndexLine line;
};

SortedLine MakeIndexLine(const FamilyTree& tree, std::string name, std::string_view after,
                         int32_t rin, bool starting) {
  IndexPlace place = PlaceInIndex(tree, name + std::string(after));
  return {std::move(place.order), {std::move(place.printed), rin, std::move(name), starting}};
}

}  // namespace

ReportOutcome GatherReport(int32_t starting_rin, const FamilyTree& tree, RunSettings& settings,
                           ReportContents& contents) {
  contents = ReportContents{};
  std::vector<SortedLine> index;
  const ReportOutcome outcome = WalkRelatives(
      starting_rin, tree, settings,
      [&](const SectionWords& words, const std::vector<int32_t>& rins,
          const std::vector<Pedigree>&) {
        ListedSection section{words.title, words.male_code, words.female_code, {}};
        section.persons.reserve(rins.size());
        for (int32_t rin : rins) {
          ListedPerson person;
          person.rin = rin;
          tree.Describe(rin, person.facts);
          person.code = SectionCode(words.male_code, words.female_code, person.facts.sex);
          index.push_back(
              MakeIndexLine(tree, IndexName(person.facts.names), " - " + person.code, rin, false));
          section.persons.push_back(std::move(person));
        }
        contents.sections.push_back(std::move(section));
        return true;
      });
  if (!Ran(outcome)) return outcome;

  contents.starting.rin = starting_rin;
  tree.Describe(starting_rin, contents.starting.facts);
  index.push_back(MakeIndexLine(tree, IndexName(contents.starting.facts.names),
                                " - INDEX BASED ON THIS INDIVIDUAL<<<", starting_rin, true));
  std::stable_sort(index.begin(), index.end(), [](const SortedLine& left, const SortedLine& right) {
    return left.order < right.order;
  });
  contents.index.reserve(index.size());
  for (SortedLine& sorted : index) contents.index.push_back(std::move(sorted.line));
  contents.heading = ReportHeadingText(ReportHeadingName(tree, starting_rin));
  return outcome;
}

}  // namespace kr
