#include "menus/relation_key.h"

#include <fmt/format.h>

#include "platform/cp437.h"
#include "platform/input.h"
#include "kinship/relation_answer.h"
#include "kinship/relation_lines.h"
#include "report/report_output.h"
#include "ui/keyboard.h"

namespace kr {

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
    std::vector<std::string> shown;
    if (AnswerRelation(starting_rin, rin, database, settings, answer) == 0) {
      shown = RelationLines(answer, PafTreeOf(database, settings));
    } else {
      const std::string why = ReportOutputProblem();
      ForgetReportOutputProblem();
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
