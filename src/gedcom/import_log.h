#pragma once
// Everything an import could not carry over exactly, each case with the GEDCOM line it came
// from, so that the summary can count them and IMPORT.TXT can list them.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kr {

// In the order the summary lists them.
enum class ImportLoss {
  LineNotUnderstood,
  LevelJump,
  LineCut,
  Continuation,
  FileCutShort,
  UnreadableCharacter,
  Transliterated,
  ReplacedCharacter,
  TextCut,
  SpellingJoined,
  IdentifierLost,
  SexOther,
  DateApproximated,
  DualYear,
  DateRange,
  JulianDate,
  DatePhrase,
  DateInWords,
  DateYearKept,
  DateDropped,
  PlaceJoined,
  MissingRecord,
  DuplicateIdentifier,
  OneSidedLink,
  SecondFamily,
  SpouseOutOfChain,
  OwnAncestor,
  DataNotHeld,
  RecordNotHeld,
};

struct ImportLogEntry {
  int32_t line = 0;  // 1 for the first line of the file; 0 for the file as a whole
  ImportLoss kind{};
  // The GEDCOM tag, for the two kinds counted per tag; for a joined spelling, "Leroy as LeRoy"
  std::string tag;
  std::string detail;  // UTF-8
};

// IMPORT.TXT lists this many cases of one kind; the rest are counted. A hostile file of millions
// of unknown lines would otherwise take the import's memory and a report of hundreds of MB.
inline constexpr size_t kListedCasesOfAKind = 1000;

class ImportLog {
 public:
  void Add(int32_t line, ImportLoss kind, std::string detail, std::string tag = {});
  // The cases kept: the first kListedCasesOfAKind of each kind, in the order they were added.
  const std::vector<ImportLogEntry>& Entries() const { return entries_; }
  // Every case of the kind, kept or not.
  size_t Count(ImportLoss kind) const;
  // The cases of the kind per tag, every one of them.
  const std::map<std::string, size_t>& TagCounts(ImportLoss kind) const;
  // The kinds with a case, in the order the summary lists them.
  std::vector<ImportLoss> Kinds() const;

 private:
  std::vector<ImportLogEntry> entries_;
  std::map<ImportLoss, size_t> counts_;
  std::map<ImportLoss, std::map<std::string, size_t>> tag_counts_;
};

// What the summary calls each kind: a plural noun phrase that follows its count.
const char* ImportLossLabel(ImportLoss kind);
// The short form IMPORT.TXT puts after the line number.
const char* ImportLossShortLabel(ImportLoss kind);

}  // namespace kr
