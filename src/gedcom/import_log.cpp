#include "gedcom/import_log.h"

#include <array>
#include <utility>

namespace kr {
namespace {

// The texts are string literals, so the pointers handed out stay valid for the whole run and
// nobody frees them.
struct Labels {
  ImportLoss kind;
  const char* summary;
  const char* entry;
};

constexpr std::array kLabels = {
    Labels{ImportLoss::LineNotUnderstood, "lines not understood, skipped", "not understood"},
    Labels{ImportLoss::LevelJump, "lines more than one level below the line before, skipped",
           "level jump"},
    Labels{ImportLoss::LineCut, "lines longer than 4096 characters, cut", "line cut"},
    Labels{ImportLoss::Continuation, "continuation lines out of place", "continuation"},
    Labels{ImportLoss::FileCutShort, "file ends without TRLR (it may be cut short)", "no TRLR"},
    Labels{ImportLoss::UnreadableCharacter, "bytes that are no character of the file's set",
           "unreadable bytes"},
    Labels{ImportLoss::Transliterated, "texts with letters code page 437 lacks, transliterated",
           "transliterated"},
    Labels{ImportLoss::ReplacedCharacter, "texts with characters replaced by ?", "replaced by ?"},
    Labels{ImportLoss::TextCut, "texts cut to the length their field holds", "cut"},
    Labels{ImportLoss::SpellingJoined,
           "texts held in the spelling of an earlier one that differs only in letter case",
           "spelling joined"},
    Labels{ImportLoss::IdentifierLost, "identifiers too long for IdText, left blank",
           "no IdText"},
    Labels{ImportLoss::SexOther, "SEX values other than M, F and U, stored as ?", "sex"},
    Labels{ImportLoss::DateApproximated, "EST and CAL dates stored as ABT", "EST/CAL as ABT"},
    Labels{ImportLoss::DualYear, "dual years stored as their first year", "dual year"},
    Labels{ImportLoss::DateRange, "ranges and periods stored as the year of their first date",
           "range"},
    Labels{ImportLoss::JulianDate, "Julian dates stored as written", "Julian"},
    Labels{ImportLoss::DatePhrase, "date phrases of interpreted dates left out", "phrase"},
    Labels{ImportLoss::DateInWords, "dates written in words, read as the dates they name",
           "date in words"},
    Labels{ImportLoss::DateYearKept, "dates not read as a whole, only their year kept",
           "year kept"},
    Labels{ImportLoss::DateDropped,
           "dates dropped (other calendars, phrases, no year or a year out of range)",
           "date dropped"},
    Labels{ImportLoss::PlaceJoined, "places of more than four parts, the rest joined into Place4",
           "place parts"},
    Labels{ImportLoss::MissingRecord, "pointers to records the file does not hold",
           "missing record"},
    Labels{ImportLoss::DuplicateIdentifier, "records whose identifier an earlier record has",
           "duplicate identifier"},
    Labels{ImportLoss::OneSidedLink, "links given on one side only", "one-sided link"},
    Labels{ImportLoss::SecondFamily, "children listed by a second family, left out of it",
           "second family"},
    Labels{ImportLoss::SpouseOutOfChain,
           "marriages left out of a spouse's chain (both spouses of one sex, or unknown)",
           "spouse slot"},
    Labels{ImportLoss::OwnAncestor, "links to parents left out: the person would be their own "
                                    "ancestor",
           "own ancestor"},
    Labels{ImportLoss::DataNotHeld, "lines of data the database has no field for", "not held"},
    Labels{ImportLoss::RecordNotHeld, "records the database has no place for",
           "record not held"},
};

const Labels& LabelsOf(ImportLoss kind) {
  for (const Labels& labels : kLabels) {
    if (labels.kind == kind) return labels;
  }
  // Reached only by a kind without a row, which would then be shown as "lines not understood,
  // skipped". It keeps the result a valid reference in every case.
  return kLabels[0];
}

}  // namespace

void ImportLog::Add(int32_t line, ImportLoss kind, std::string detail, std::string tag) {
  const size_t count = ++counts_[kind];
  if (!tag.empty()) ++tag_counts_[kind][tag];
  if (count <= kListedCasesOfAKind) entries_.push_back({line, kind, std::move(tag), std::move(detail)});
}

size_t ImportLog::Count(ImportLoss kind) const {
  const auto found = counts_.find(kind);
  return found == counts_.end() ? 0 : found->second;
}

const std::map<std::string, size_t>& ImportLog::TagCounts(ImportLoss kind) const {
  static const std::map<std::string, size_t> kNone;
  const auto found = tag_counts_.find(kind);
  return found == tag_counts_.end() ? kNone : found->second;
}

std::vector<ImportLoss> ImportLog::Kinds() const {
  std::vector<ImportLoss> kinds;
  for (const auto& [kind, count] : counts_) kinds.push_back(kind);
  return kinds;
}

// Worded to follow a number, as in "3 dual years stored as their first year"; the short label for
// the same kind is "dual year".
const char* ImportLossLabel(ImportLoss kind) { return LabelsOf(kind).summary; }
const char* ImportLossShortLabel(ImportLoss kind) { return LabelsOf(kind).entry; }

}  // namespace kr
