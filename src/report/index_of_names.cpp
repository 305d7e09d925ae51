#include "report/index_of_names.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "platform/dos_files.h"
#include "platform/program_exit.h"
#include "platform/text_screen.h"
#include "report/relative_listing.h"
#include "report/report_files.h"
#include "report/report_output.h"
#include "report/work_files.h"
#include "support/name_array.h"
#include "ui/keyboard.h"

namespace kr {
namespace {

constexpr int16_t kExpandedMemory = -1;
constexpr int16_t kConventionalMemory = 1;
constexpr int16_t kTextKey = 2;
constexpr size_t kLineWidth = 79;

// A report that cannot get its index still leaves the database directory as it found it.
[[noreturn]] void EndWithoutIndex(std::string_view directory, const std::string& summary) {
  EndReportOutput();
  DeleteReportFiles(directory);
  FailProgram(summary);
}

[[noreturn]] void ReportCreateFailure(std::string_view directory, int16_t code) {
  ClearScreen();
  PrintLine("An error occurred while creating the array for the index.");
  if (code == -1) {
    PrintLine("Error was lack of memory, both EMS and RAM.");
    PrintLine();
    PrintLine("You did not have sufficient memory to load all your names.");
  } else {
    PrintLine(fmt::format("Error was{}{} ", code < 0 ? "" : " ", code));
  }
  PrintLine();
  PrintLine("Contact the author for help:");
  PrintLine();
  PrintLine("Kindrex maintainers");
  PrintLine("see the README of your copy for where to report problems");
  EndWithoutIndex(directory, fmt::format("The index of names could not be made (error {}).", code));
}

[[noreturn]] void ReportSortFailure(std::string_view directory, int16_t code) {
  ClearScreen();
  switch (code) {
    case -1: PrintLine("Array unsuitable for sorting."); break;
    case -2: PrintLine("Not enough memory."); break;
    case -3: PrintLine("Insufficient workspace allocated."); break;
    case -4: PrintLine("Arrary bounds error."); break;
    default: PrintLine("Unidentified error in sorting."); break;
  }
  PrintLine();
  PrintLine("Hit any key to continue.");
  WaitKey();
  EndWithoutIndex(directory,
                  fmt::format("The index of names could not be sorted (error {}).", code));
}

void StoreLine(std::string_view line, int32_t index, int16_t handle, ElementBuffer& element) {
  line = line.substr(0, kLineWidth);
  std::fill(element.begin(), element.end(), ' ');
  std::copy(line.begin(), line.end(), element.begin());
  element[kLineWidth] = '\0';
  ArrayStore(handle, index, element);
}

// The text without the blanks and zero bytes that pad it at the end. An index line is mostly
// padding, so it is dropped eight bytes at a time: a byte is a blank or a zero exactly when
// clearing its 0x20 bit leaves nothing.
std::string_view WithoutPadding(std::string_view text) {
  constexpr uint64_t kAllButBlankBit = 0xDFDFDFDFDFDFDFDFULL;
  while (text.size() >= 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + text.size() - 8, 8);
    if ((word & kAllButBlankBit) != 0) break;
    text.remove_suffix(8);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

// Stores up to `wanted` lines of KR.IDX as elements 1, 2, ... and returns how many there were;
// none when the file is missing. A line ends at CR, and the LF after it belongs to the line end.
// as_written: the whole file was read and is what the report wrote into it (see
// RecordWrittenFile).
int32_t LoadIndexLines(std::string_view directory, int32_t wanted, int16_t handle,
                       ElementBuffer& element, bool& as_written) {
  ByteTally read;
  DosFile file = OpenOwnFile(directory, "KR.IDX");
  if (!file) {
    as_written = ReadAsRecorded(directory, "KR.IDX", read.Check());
    return 0;
  }
  int32_t loaded = 0;
  std::string line;
  bool after_cr = false;
  char buffer[65536];
  size_t got;
  // A stretch up to the next CR at a time, not a byte at a time: the index holds every person
  // listed.
  // To its end, past the lines wanted: a file longer than the report made it is not its own.
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    std::string_view rest(buffer, got);
    read.Add(rest);
    while (!rest.empty() && loaded < wanted) {
      if (after_cr) {
        after_cr = false;
        if (rest.front() == '\n') {
          rest.remove_prefix(1);
          continue;
        }
      }
      const size_t cr = rest.find('\r');
      if (line.size() < kLineWidth) {
        line.append(rest.substr(0, std::min(cr, kLineWidth - line.size())));
      }
      if (cr == std::string_view::npos) break;
      StoreLine(line, ++loaded, handle, element);
      line.clear();
      after_cr = true;
      rest.remove_prefix(cr + 1);
    }
  }
  if (loaded < wanted && !line.empty()) StoreLine(line, ++loaded, handle, element);
  as_written = !std::ferror(file.get()) && ReadAsRecorded(directory, "KR.IDX", read.Check());
  return loaded;
}

// Up to wanted lines of KR.IDX, each whole; none when the file is missing. as_written as for
// LoadIndexLines.
std::vector<std::string> ReadIndexLines(std::string_view directory, int32_t wanted,
                                        bool& as_written) {
  std::vector<std::string> lines;
  ByteTally read;
  DosFile file = OpenOwnFile(directory, "KR.IDX");
  if (!file) {
    as_written = ReadAsRecorded(directory, "KR.IDX", read.Check());
    return lines;
  }
  std::string text;
  char buffer[65536];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
    read.Add(std::string_view(buffer, got));
    text.append(buffer, got);
  }
  as_written = !std::ferror(file.get()) && ReadAsRecorded(directory, "KR.IDX", read.Check());
  for (size_t at = 0; at < text.size() && static_cast<int32_t>(lines.size()) < wanted;) {
    size_t end = text.find('\r', at);
    if (end == std::string::npos) end = text.size();
    lines.emplace_back(text, at, end - at);
    at = end + 1;
    if (at < text.size() && text[at] == '\n') ++at;
  }
  return lines;
}

void PrintIndexTitle(RunSettings& settings) {
  const std::string title = std::string(34, ' ') + "Index of Names";
  const std::initializer_list<std::string_view> title_lines = {"", title, ""};
  for (std::string_view line : title_lines) ScreenLine(line);
  // On paper the index begins a page of its own, and the title is not printed.
  if (settings.Destination == kToPrinter) {
    StartPrinterPage(settings);
  } else {
    DestinationLines(settings, title_lines);
  }
}

bool BuildUtf8Index(std::string_view directory, int32_t lines_expected, RunSettings& settings,
                    const FamilyTree& tree) {
  CloseIndexFile();
  bool as_written = false;
  std::vector<std::string> lines = ReadIndexLines(directory, lines_expected, as_written);
  if (static_cast<int32_t>(lines.size()) < lines_expected) {
    NoteReportProblem(ReportEnd::Failed, {"KR.IDX was cut short in ", std::string(directory), {}});
    return false;
  }
  if (!as_written) {
    NoteReportProblem(ReportEnd::Failed, {{}, "KR.IDX", " changed during the report"});
    return false;
  }
  struct Keyed {
    std::string key;
    std::string line;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(lines.size());
  for (std::string& line : lines) {
    std::string key = tree.IndexKey(line);
    keyed.push_back({std::move(key), std::move(line)});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& left, const Keyed& right) {
    return std::tie(left.key, left.line) < std::tie(right.key, right.line);
  });
  PrintIndexTitle(settings);
  KeepIndexLines();
  // Continuations start where the listing's do, under the names.
  const size_t indent = static_cast<size_t>(RinColumnWidth(tree.PersonCount())) + 3;
  for (const Keyed& entry : keyed) {
    NextIndexLine(entry.line);
    PrintWrappedLine(settings, entry.line, indent);
  }
  return true;
}

}  // namespace

IndexPlace PlaceInIndex(const FamilyTree& tree, std::string line) {
  if (tree.Texts() == TextCode::Utf8) {
    // No key holds a NUL, so the pair compares as the report's (key, line) does.
    std::string order = tree.IndexKey(line);
    order += '\0';
    order += line;
    return {std::move(order), std::move(line)};
  }
  line.resize(std::min(line.size(), kLineWidth));
  std::string order = line;
  order.resize(kLineWidth, ' ');
  line.erase(line.find_last_not_of(' ') + 1);
  return {std::move(order), std::move(line)};
}

bool BuildIndexOfNames(std::string_view directory, int32_t running_total, RunSettings& settings,
                       ElementBuffer& element, SupportBlock& block, const FamilyTree* tree) {
  SendCompressOffCodes(settings);
  if (tree && tree->Texts() == TextCode::Utf8) {
    return BuildUtf8Index(directory, std::clamp(running_total, 0, INT32_MAX - 1), settings, *tree);
  }

  const int32_t lines_expected = std::clamp(running_total, 0, INT32_MAX - 1);
  block.CountOrFirst = lines_expected + 1;
  block.ElementSize = static_cast<int16_t>(element.size());
  block.KindOrKeyPosition = kExpandedMemory;
  int16_t handle = ArrayCreate(element, block);
  if (handle < 0) {
    block.KindOrKeyPosition = kConventionalMemory;
    handle = ArrayCreate(element, block);
  }
  if (handle < 0) ReportCreateFailure(directory, handle);

  CloseIndexFile();
  bool as_written = false;
  const int32_t lines =
      LoadIndexLines(directory, lines_expected, handle, element, as_written);
  // Every person listed wrote a line: fewer lines (KR.IDX removed or cut short under the
  // report) would make an index that leaves people out and looks whole, other lines one of
  // other people.
  if (lines < lines_expected) {
    ArrayRelease(handle);
    NoteReportProblem(ReportEnd::Failed, {"KR.IDX was cut short in ", std::string(directory), {}});
    return false;
  }
  if (!as_written) {
    ArrayRelease(handle);
    NoteReportProblem(ReportEnd::Failed, {{}, "KR.IDX", " changed during the report"});
    return false;
  }

  if (lines > 0) {
    block.Handle = handle;
    block.CountOrFirst = 1;
    block.LastIndex = lines;
    block.KindOrKeyPosition = 0;
    block.KeyLength = static_cast<int16_t>(element.size());
    block.KeyType = kTextKey;
    block.Descending = 0;
    block.CaseExact = 1;
    const int16_t sorted = ArraySort(block);
    if (sorted < 0) {
      ArrayRelease(handle);
      ReportSortFailure(directory, sorted);
    }
  }

  PrintIndexTitle(settings);
  KeepIndexLines();
  for (int32_t i = 1; i <= lines; ++i) {
    ArrayFetch(handle, i, element);
    PrintReportLine(settings, WithoutPadding(std::string_view(element.data(), element.size())));
  }
  ArrayRelease(handle);
  return true;
}

void FinishReport(std::string_view directory, RunSettings& settings) {
  CloseReportFiles();
  if (settings.Destination == kToPrinter) PrinterBytes("\f\r\n");
  EndReportOutput();
  DeleteReportFiles(directory);
}

}  // namespace kr
