#include "menus/relation_key.h"

#include <fmt/format.h>

#include "platform/cp437.h"
#include "platform/input.h"
#include "kinship/relation_answer.h"
#include "kinship/relation_lines.h"
#include "report/report_output.h"
#include "ui/keyboard.h"

namespace kr {

ReportViewerAction RelationKey(const std::vector<KeptLineOwner>& owners, PafDatabase& database,
                               RunSettings& settings) {
  return [&owners, &database, &settings](uint16_t key, size_t current) {
    if (key != 'R' && key != 'r') return false;
    const KeptLineOwner owner = current < owners.size() ? owners[current] : KeptLineOwner{};
    const int32_t rin = owner.person;
    const int32_t starting_rin = owner.starting_rin;
    if (rin == 0 || starting_rin == 0 || rin == starting_rin || rin > settings.IndividualCount) {
      SoundBell();
      return true;
    }
    RelationAnswer answer;
    std::vector<std::string> shown;
    if (const ReportOutcome outcome =
            AnswerRelation(starting_rin, rin, database, settings, answer);
        Ran(outcome)) {
      shown = RelationLines(answer, PafTreeOf(database, settings));
    } else {
      const std::string why = ScreenWords(outcome);
      shown = {fmt::format("How RIN {} is related to RIN {} cannot be worked out{}", rin,
                           starting_rin, why.empty() ? "." : ":"),
               why};
    }
    // The viewer shows UTF-8; a PAF database's lines are code page 437.
    for (std::string& line : shown) line = Cp437ToUtf8(line);
    ViewReportLines(shown, kKeyHome);
    return true;
  };
}

}  // namespace kr
