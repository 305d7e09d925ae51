#include "commands/relation_command.h"

#include <fmt/core.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

#include "commands/outcome_words.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/presenter.h"
#include "platform/program_exit.h"
#include "commands/outcome_words.h"
#include "kinship/relation_answer.h"
#include "kinship/relation_lines.h"
#include "relations/report_driver.h"
#include "report/report_lock.h"
#include "report/report_output.h"
#include "commands/command_line_mode.h"
#include "commands/outcome_words.h"
#include "formats/relation_html.h"
#include "formats/relation_json.h"
#include "formats/relation_picture.h"
#include "relations/report_identifier.h"
#include "relations/rin_entries.h"

namespace kr {
namespace {

constexpr int kNotInReport = 1;
constexpr int kNoAnswer = 2;

// The RIN a person is given by (a RIN, or the identifier a GEDCOM file gave the person), or
// none after saying why it names nobody.
std::optional<int32_t> PersonOf(const std::string& given, const PafDatabase& database,
                                const RunSettings& settings, IndividualRecord& record) {
  const RinEntry entry = ReportEntryOf(given, database, settings.IndividualCount);
  const std::string problem = RinEntryProblem(entry, database, settings.IndividualCount, record);
  if (!problem.empty()) {
    Complain(problem);
    return std::nullopt;
  }
  return static_cast<int32_t>(entry.value);
}

std::string TextOf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += Cp437ToUtf8(line) + "\n";
  return text;
}

// False, after saying so, when standard output would not take it all; a reader that left
// early (a closed pipe) is not worth a message.
bool WriteOut(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
    return true;
  }
  if (errno != EPIPE) Complain("standard output cannot be written; the answer is incomplete");
  return false;
}

int Answer(const RelationRequest& request) {
  std::optional<DatabaseOpening> opened = OpenCommandDatabase(request.directory);
  if (!opened) return kNoAnswer;
  const std::string& directory = opened->directory;
  RunSettings settings;
  settings.DatabaseDirectory = directory;
  PafDatabase database = std::move(opened->database);
  TakeRecordCounts(database, settings);
  IndividualRecord record;
  const std::optional<int32_t> a = PersonOf(request.a, database, settings, record);
  const std::optional<int32_t> b = PersonOf(request.b, database, settings, record);
  if (!a || !b) return kNoAnswer;
  if (*a == *b) {
    Complain(fmt::format("RIN {} is asked for twice; give two different people", *a));
    return kNoAnswer;
  }
  RelationAnswer answer;
  if (const ReportOutcome outcome = AnswerRelation(*a, *b, database, settings, answer);
      !Ran(outcome)) {
    if (InterruptRequested()) return InterruptExitStatus();
    Complain(CommandLineWords("the report's walk", outcome));
    return kNoAnswer;
  }
  if (InterruptRequested()) return InterruptExitStatus();
  std::string text;
  const PafFamily tree = PafTreeOf(database, settings);
  switch (request.format) {
    case OutputFormat::Text:
      text = TextOf(RelationLines(answer, tree));
      break;
    case OutputFormat::Json:
      text = RelationJson(answer, tree);
      break;
    case OutputFormat::Dot:
      text = RelationDot(answer, tree);
      break;
    case OutputFormat::Html: {
      std::string svg;
      std::string why;
      if (!DrawSvg(RelationDot(answer, tree), svg, why)) {
        Complain("the picture cannot be drawn: " + why + "; the page gives the answer alone");
        why = "The picture could not be drawn: " + why + ".";
      }
      text = RelationHtmlPage(RelationTitle(answer, tree), RelationLines(answer, tree),
                              tree.Texts(), svg, why);
      break;
    }
    case OutputFormat::Pdf:  // refused with the options
      return kNoAnswer;
    case OutputFormat::Svg:
      if (std::string why; !DrawSvg(RelationDot(answer, tree), text, why)) {
        Complain("the picture cannot be drawn: " + why + "; --format dot gives the graph");
        return kNoAnswer;
      }
      break;
  }
  if (!WriteOut(text)) return errno == EPIPE ? 128 + SIGPIPE : 1;
  return answer.place ? 0 : kNotInReport;
}

}  // namespace

int RunRelationCommand(const RelationRequest& request) {
  const std::unique_ptr<Presenter> presenter = StartPresenter(PresenterKind::Unattended);
  const PresenterScope presenter_installed(*presenter);
  InstallInterruptHandlers();
  SetReportWaitLimit(std::chrono::seconds(request.lock_wait_seconds));
  std::signal(SIGPIPE, SIG_IGN);
  return Answer(request);
}

}  // namespace kr
