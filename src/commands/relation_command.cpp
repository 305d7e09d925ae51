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
#include "commands/command_tree.h"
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
std::optional<int32_t> PersonOf(const std::string& given, const FamilyTree& tree,
                                const PafDatabase* database, const RunSettings& settings) {
  const RinEntry entry = ReportEntryOf(given, tree);
  IndividualRecord record;
  const EntryOutcome checked =
      database ? CheckRinEntry(entry, *database, settings.IndividualCount, record)
               : CheckRinEntry(entry, tree);
  if (checked.kind != EntryEnd::Reportable) {
    Complain(checked.problem.Whole());
    return std::nullopt;
  }
  return static_cast<int32_t>(entry.value);
}

std::string TextOf(const std::vector<std::string>& lines, TextCode code) {
  std::string text;
  for (const std::string& line : lines) {
    text += code == TextCode::Utf8 ? line : Cp437ToUtf8(line);
    text += '\n';
  }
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
  // A GEDCOM file is read as the tree it is; a directory is a PAF database.
  std::optional<CommandSource> source = OpenCommandSource(request.directory);
  if (!source) return kNoAnswer;
  const std::optional<GedcomTreeSource>& gedcom = source->gedcom;
  RunSettings settings;
  settings.DatabaseDirectory = source->directory;
  CommandTree walked(*source, settings);
  const FamilyTree& tree = walked.Tree();
  PafDatabase& database = walked.Database();
  const PafDatabase* paf = gedcom ? nullptr : &database;
  const std::optional<int32_t> a = PersonOf(request.a, tree, paf, settings);
  const std::optional<int32_t> b = PersonOf(request.b, tree, paf, settings);
  if (!a || !b) return kNoAnswer;
  if (*a == *b) {
    Complain(fmt::format("RIN {} is asked for twice; give two different people", *a));
    return kNoAnswer;
  }
  RelationAnswer answer;
  if (const ReportOutcome outcome =
          gedcom ? AnswerRelation(*a, *b, tree, settings, answer)
                 : AnswerRelation(*a, *b, database, settings, answer);
      !Ran(outcome)) {
    if (InterruptRequested()) return InterruptExitStatus();
    Complain(CommandLineWords("the report's walk", outcome));
    return kNoAnswer;
  }
  if (InterruptRequested()) return InterruptExitStatus();
  std::string text;
  switch (request.format) {
    case OutputFormat::Text:
      text = TextOf(RelationLines(answer, tree), tree.Texts());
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
      if (const PictureOutcome drawn = DrawSvg(RelationDot(answer, tree), svg);
          drawn.kind != PictureEnd::Drawn) {
        Complain("the picture cannot be drawn: " + drawn.problem.Whole() +
                 "; the page gives the answer alone");
        why = "The picture could not be drawn: " + drawn.problem.Whole() + ".";
      }
      text = RelationHtmlPage(RelationTitle(answer, tree), RelationLines(answer, tree),
                              tree.Texts(), svg, why);
      break;
    }
    case OutputFormat::Pdf:  // refused with the options
      return kNoAnswer;
    case OutputFormat::Svg:
      if (const PictureOutcome drawn = DrawSvg(RelationDot(answer, tree), text);
          drawn.kind != PictureEnd::Drawn) {
        Complain("the picture cannot be drawn: " + drawn.problem.Whole() +
                 "; --format dot gives the graph");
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
