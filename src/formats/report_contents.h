#pragma once
// What a relatives report lists, gathered once for a form that is written from it as a whole
// (the HTML page): the heading, every section with its people in listing order, and the index
// of names in the report's own order. Texts are as the tree writes them (tree.Texts()).
#include <cstdint>
#include <string>
#include <vector>

#include "family/family_tree.h"
#include "paf/paf_database.h"
#include "report/report_outcome.h"
#include "report/run_settings.h"

namespace kr {

struct ListedPerson {
  int32_t rin = 0;
  PersonFacts facts;  // views into the tree
  std::string code;   // empty for the starting individual
};

struct ListedSection {
  std::string title;
  std::string male_code;
  std::string female_code;
  std::vector<ListedPerson> persons;
};

struct IndexLine {
  std::string line;  // as the index prints it, without trailing blanks
  int32_t rin = 0;
  std::string name;
  bool starting = false;
};

struct ReportContents {
  std::string heading;  // "Relatives of NAME (RIN)  MM-DD-YYYY"
  ListedPerson starting;
  std::vector<ListedSection> sections;
  std::vector<IndexLine> index;
};

// The contents of the report of starting_rin over tree, a person who is present, as far as the
// walk ran. The walk keeps through whom it reached everybody (report/reached_from.h) until the
// next report.
ReportOutcome GatherReport(int32_t starting_rin, const FamilyTree& tree, RunSettings& settings,
                           ReportContents& contents);

}  // namespace kr
