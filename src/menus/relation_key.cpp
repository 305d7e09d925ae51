#include "menus/relation_key.h"

#include <fmt/format.h>

#include <functional>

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
// The arrow in the texts' own character set: the PC's, or UTF-8.
constexpr std::string_view kCp437Arrow = "\x1a";
constexpr std::string_view kUtf8Arrow = "\u2192";

// The way the report's walk reached rin, broken at blanks into rows of the screen; nothing for
// somebody the latest walk did not reach.
std::vector<std::string> ReachLines(const FamilyTree& tree, int32_t rin) {
  const std::vector<ReachStep> steps = ReachSteps(tree, rin);
  if (steps.empty()) return {};
  std::vector<std::string> rows{"Reached in the report:"};
  const std::string_view arrow = tree.Texts() == TextCode::Utf8 ? kUtf8Arrow : kCp437Arrow;
  std::string row = " ";
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::string part =
        i == 0 ? steps[i].words
               : std::string(arrow) + " " + steps[i].words + " " + steps[i].name;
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

using Answering = std::function<ReportOutcome(int32_t a, int32_t b, RelationAnswer& answer)>;

KeptLineOwner OwnerOf(const std::vector<KeptLineOwner>& owners, size_t line) {
  return line < owners.size() ? owners[line] : KeptLineOwner{};
}

// The relation of the line's person to its report's starting individual, paged; the bell for a
// line that is not a person's, or the starting individual's own.
void ShowRelation(const KeptLineOwner& owner, const FamilyTree& tree, int32_t people,
                  const Answering& answer_relation) {
  const int32_t rin = owner.person;
  const int32_t starting_rin = owner.starting_rin;
  if (rin == 0 || starting_rin == 0 || rin == starting_rin || rin > people) {
    SoundBell();
    return;
  }
  RelationAnswer answer;
  // Worked out before the relation's own walk replaces what the report's walk kept.
  std::vector<std::string> shown = ReachedStartingRin() == starting_rin
                                       ? ReachLines(tree, rin)
                                       : std::vector<std::string>{};
  if (const ReportOutcome outcome = answer_relation(starting_rin, rin, answer); Ran(outcome)) {
    const std::vector<std::string> lines = RelationLines(answer, tree);
    shown.insert(shown.end(), lines.begin(), lines.end());
  } else {
    const std::string why = ScreenWords(outcome);
    shown.push_back(fmt::format("How RIN {} is related to RIN {} cannot be worked out{}", rin,
                                starting_rin, why.empty() ? "." : ":"));
    shown.push_back(why);
  }
  // The viewer shows UTF-8; a PAF database's lines are code page 437.
  if (tree.Texts() == TextCode::Cp437) {
    for (std::string& line : shown) line = Cp437ToUtf8(line);
  }
  ViewReportLines(shown, kKeyHome);
}

}  // namespace

ReportViewerAction RelationKey(const std::vector<KeptLineOwner>& owners, PafDatabase& database,
                               RunSettings& settings) {
  return [&owners, &database, &settings](uint16_t key, size_t current) {
    if (key != 'R' && key != 'r') return false;
    const PafFamily tree = PafTreeOf(database, settings);
    ShowRelation(OwnerOf(owners, current), tree, settings.IndividualCount,
                 [&](int32_t a, int32_t b, RelationAnswer& answer) {
                   return AnswerRelation(a, b, database, settings, answer);
                 });
    return true;
  };
}

ReportViewerAction RelationKey(const std::vector<KeptLineOwner>& owners, const FamilyTree& tree,
                               RunSettings& settings) {
  return [&owners, &tree, &settings](uint16_t key, size_t current) {
    if (key != 'R' && key != 'r') return false;
    ShowRelation(OwnerOf(owners, current), tree, tree.PersonCount(),
                 [&](int32_t a, int32_t b, RelationAnswer& answer) {
                   return AnswerRelation(a, b, tree, settings, answer);
                 });
    return true;
  };
}

}  // namespace kr
