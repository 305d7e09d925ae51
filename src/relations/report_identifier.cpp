#include "relations/report_identifier.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/pc_text.h"

namespace kr {
namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
}

}  // namespace

RinEntry ReportEntryOf(std::string_view given, const FamilyTree& tree) {
  RinEntry entry;
  entry.text = std::string(given);
  if (AllDigits(given)) {
    entry.is_number = true;
    entry.value = ParseWholeNumber(given).value_or(0);
    return entry;
  }
  std::string_view identifier = given;
  if (identifier.size() > 2 && identifier.front() == '@' && identifier.back() == '@') {
    identifier = identifier.substr(1, identifier.size() - 2);
  }
  std::vector<int32_t> holders;
  for (int32_t rin = 1; rin <= tree.PersonCount() && !identifier.empty(); ++rin) {
    if (tree.Identifier(rin) == identifier) holders.push_back(rin);
  }
  if (holders.size() == 1) {
    entry.is_number = true;
    entry.value = holders.front();
    return entry;
  }
  entry.refusal = "the identifier \"" + entry.text + "\" is held by ";
  if (holders.empty()) {
    entry.refusal += "no individual of this database";
  } else {
    entry.refusal += std::to_string(holders.size()) + " individuals (RINs";
    for (size_t i = 0; i < holders.size(); ++i) {
      entry.refusal += (i == 0 ? " " : ", ") + std::to_string(holders[i]);
    }
    entry.refusal += ")";
  }
  return entry;
}

}  // namespace kr
