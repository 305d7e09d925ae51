#include "menus/relation_key.h"

#include <fmt/format.h>

#include "kinship/relation_answer.h"
#include "kinship/relation_lines.h"
#include "platform/cp437.h"
#include "platform/input.h"
#include "relations/reach_chain.h"
#include "report/reached_from.h"
#include "report/report_output.h"
#include "ui/keyboard.h"

namespace kr {
namespace {

constexpr size_t kRowWidth = 79;
constexpr std::string_view kArrow = "\x1a";  // the arrow of the PC's character set

// The way the report's walk reached rin, broken at blanks into rows of the screen; nothing for
// somebody the latest walk did not reach.
std::vector<std::string> ReachLines(const FamilyTree& tree, int32_t rin) {
  const std::vector<ReachStep> steps = ReachSteps(tree, rin);
  if (steps.empty()) return {};
  std::vector<std::string> rows{"Reached in the report:"};
  std::string row = " ";
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::string part =
        i == 0 ? steps[i].words
               : std::string(kArrow) + " " + steps[i].words + " " + steps[i].name;
    std::string_view rest = part;
    while (!rest.empty()) {
      const size_t blank = rest.find(' ');
      const std::string_view word = rest.substr(0, blank);
      if (row.size() > 1 && row.size() + 1 + word.size() > kRowWidth) {
        rows.push_back(row);
        row = "   ";
      } else if (row.size() > 1 && row.back() != ' ') {
        row += ' ';
      }
      row += word;
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
  }
  rows.push_back(row);
  rows.emplace_back();
  return rows;
}

}  // namespace

int32_t PersonLineRin(std::string_view line) {
  if (line.size() < 10 || line.substr(6, 3) != ".  ") return 0;
  int32_t rin = 0;
  bool digits = false;
  for (char c : line.substr(0, 6)) {
    if (c >= '0' && c <= '9') {
      rin = rin * 10 + (c - '0');
      digits = true;
    } else if (c != ' ' || digits) {
      return 0;
    }
  }
  return digits ? rin : 0;
}

ReportViewerAction RelationKey(const std::vector<std::string>& lines, PafDatabase& database,
                               RunSettings& settings, int32_t starting_rin) {
  return [&lines, &database, &settings, starting_rin](uint16_t key, size_t current) {
    if (key != 'R' && key != 'r') return false;
    const int32_t rin = current < lines.size() ? PersonLineRin(lines[current]) : 0;
    if (rin == 0 || rin == starting_rin || rin > settings.IndividualCount) {
      SoundBell();
      return true;
    }
    RelationAnswer answer;
    // Worked out before the relation's own walk replaces what the report's walk kept.
    std::vector<std::string> shown =
        ReachedStartingRin() == starting_rin ? ReachLines(PafTreeOf(database, settings), rin)
                                             : std::vector<std::string>{};
    if (AnswerRelation(starting_rin, rin, database, settings, answer) == 0) {
      const std::vector<std::string> lines = RelationLines(answer, PafTreeOf(database, settings));
      shown.insert(shown.end(), lines.begin(), lines.end());
    } else {
      const std::string why = ReportOutputProblem();
      ForgetReportOutputProblem();
      shown.push_back(fmt::format("How RIN {} is related to RIN {} cannot be worked out{}", rin,
                                  starting_rin, why.empty() ? "." : ":"));
      shown.push_back(why);
    }
    // The viewer shows UTF-8; a PAF database's lines are code page 437.
    for (std::string& line : shown) line = Cp437ToUtf8(line);
    ViewReportLines(shown, kKeyHome);
    return true;
  };
}

}  // namespace kr
