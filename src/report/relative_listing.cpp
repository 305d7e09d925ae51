#include "report/relative_listing.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "family/person_names.h"
#include "platform/dos_files.h"
#include "platform/pc_text.h"
#include "platform/unicode_text.h"
#include "report/report_output.h"
#include "report/work_files.h"

namespace kr {
namespace {

void SendPrinterCodes(const RunSettings& settings, const std::array<uint8_t, 5>& codes,
                      int16_t code_count) {
  if (settings.Destination != kToPrinter || settings.Compressed == 0 || code_count <= 0) return;
  // code_count is signed: the test above keeps a negative one from turning into a huge size_t
  // here, and min stops at the end of the five-byte array.
  const size_t count = std::min<size_t>(code_count, codes.size());
  PrinterBytes(std::string_view(reinterpret_cast<const char*>(codes.data()), count));
}

}  // namespace

std::string SectionCode(std::string_view male_code, std::string_view female_code, char sex) {
  if (sex == 'M') return std::string(male_code);
  if (sex == 'F') return std::string(female_code);
  return std::string(male_code) + "?";
}

std::string CentredText(std::string_view text, TextCode code) {
  const size_t length =
      code == TextCode::Utf8 ? static_cast<size_t>(TextColumns(text)) : text.size();
  const size_t blanks = length >= 80 ? 0 : (80 - length) / 2;
  return std::string(blanks, ' ') + std::string(text);
}

void PrintReportLine(RunSettings& settings, std::string_view text) {
  ReportLines(settings, {text});
  if (settings.Destination == kToPrinter) AdvancePrinterLine(settings);
}

void AdvancePrinterLine(RunSettings& settings) {
  ++settings.LineCount;
  // With PaperHeight 66 and BottomMargin 6 the break comes once LineCount is 60. PrintSection adds
  // 2 or 3 in one step and can pass that number, hence >= and not ==.
  if (settings.LineCount >= settings.PaperHeight - settings.BottomMargin) {
    StartPrinterPage(settings);
  }
}

void StartPrinterPage(RunSettings& settings) {
  std::string page_break = "\f\r\n";
  // Starts at 1 because the line end after the form feed is already the first: a TopMargin of 3
  // adds two more.
  for (int i = 1; i < settings.TopMargin; ++i) page_break += "\r\n";
  PrinterBytes(page_break);
  settings.LineCount = settings.TopMargin;
}

void SendCompressOnCodes(const RunSettings& settings) {
  SendPrinterCodes(settings, settings.CompressOnCodes, settings.CompressOnCount);
}

void SendCompressOffCodes(const RunSettings& settings) {
  SendPrinterCodes(settings, settings.CompressOffCodes, settings.CompressOffCount);
}

bool PrintSection(std::string_view title, std::string_view work_file_name, int32_t& running_total,
                  std::string_view male_code, std::string_view female_code, const FamilyTree& tree,
                  RunSettings& settings, SeenFlags& seen_flags) {
  const std::string directory = SettingText(settings.DatabaseDirectory);
  const std::optional<std::vector<int32_t>> read =
      ReadValidRins(directory, work_file_name, settings.IndividualCount);
  if (!read) return false;
  const std::vector<int32_t>& rins = *read;
  if (rins.empty()) return true;

  const std::string title_line = CentredText(title);
  ReportLines(settings, {"", title_line, ""});
  if (settings.Destination == kToPrinter) settings.LineCount += 3;

  int32_t section_count = 0;
  PersonFacts facts;
  const ListingColumns columns{RinColumnWidth(tree.PersonCount()), tree.Texts()};
  for (int32_t rin : rins) {
    tree.Describe(rin, facts);
    ++running_total;
    const bool flagged = static_cast<size_t>(rin) < seen_flags.size();
    PrintPersonLine(rin, facts, settings, SectionCode(male_code, female_code, facts.sex), columns,
                    flagged ? PedigreeSeen(seen_flags[rin]) : Pedigree::Birth);
    ++section_count;
    if (flagged && seen_flags[rin] == 0) seen_flags[rin] = 1;
  }

  const std::string count_line = fmt::format("There are {} {}", section_count, title);
  ReportLines(settings, {"", count_line});
  if (settings.Destination == kToPrinter) settings.LineCount += 2;
  return true;
}

int RinColumnWidth(int32_t person_count) {
  return std::max<int>(6, static_cast<int>(fmt::format_int(person_count).size()));
}

std::string_view PedigreeWord(Pedigree pedigree) {
  switch (pedigree) {
    case Pedigree::Birth:
      return {};
    case Pedigree::Adopted:
      return "adopted";
    case Pedigree::Foster:
      return "foster";
    case Pedigree::Step:
      return "step";
    case Pedigree::Sealing:
      return "sealing";
    case Pedigree::Other:
      return "other";
  }
  return {};
}

void PrintWrappedLine(RunSettings& settings, std::string_view line, size_t indent) {
  constexpr int kWidth = 80;
  const std::string margin(indent, ' ');
  bool first = true;
  while (true) {
    const int room = first ? kWidth : kWidth - static_cast<int>(indent);
    std::string piece = first ? std::string() : margin;
    if (TextColumns(line) <= room) {
      piece.append(line);
      PrintReportLine(settings, piece);
      return;
    }
    size_t cut = FittingBytes(line, room);
    const size_t blank = line.substr(0, cut + 1).rfind(' ');
    if (blank != std::string_view::npos && blank > (first ? indent : 0)) cut = blank;
    piece.append(line.substr(0, cut));
    PrintReportLine(settings, piece);
    line.remove_prefix(cut);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    if (line.empty()) return;
    first = false;
  }
}

// Every person listed passes through here, so both lines are built in buffers kept from one
// person to the next, without a text made and thrown away on the way.
void PrintPersonLine(int32_t rin, const PersonFacts& facts, RunSettings& settings,
                     std::string_view code, const ListingColumns& columns, Pedigree pedigree) {
  static std::string line;
  static std::string index_line;
  const fmt::format_int number(rin);
  const size_t width = static_cast<size_t>(columns.rin_width);
  line.assign(number.size() < width ? width - number.size() : 0, ' ');
  line.append(number.data(), number.size());
  line += ".  ";
  AppendDisplayName(line, facts.names);
  AppendLifeYears(line, facts);
  if (const std::string_view word = PedigreeWord(pedigree); !word.empty()) {
    line += ' ';
    line += word;
  }
  if (columns.texts == TextCode::Utf8) {
    PrintWrappedLine(settings, line, width + 3);
  } else {
    PrintReportLine(settings, line);
  }
  index_line.clear();
  AppendIndexName(index_line, facts.names);
  index_line += " - ";
  index_line += code;
  IndexFileLine(index_line, rin);
}

}  // namespace kr
