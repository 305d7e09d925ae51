#include "settings/configuration_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/dos_files.h"
#include "platform/pc_text.h"
#include "settings/text_file.h"
#include "support/dos_services.h"

namespace kr {
namespace {

// The file is 11 short lines; anything past this is not ours and is not read.
constexpr size_t kLargestConfiguration = 64 * 1024;
constexpr std::string_view kConfigurationFile = "KINREL.CFG";
constexpr int kMaxCodes = 5;
constexpr int kLargestSetting = 999;

// A number as the system's text files hold it: leading blanks skipped, ending at a blank, a
// comma or the line end; the rest of the line is passed over. A line that opens with a comma
// holds no number.
std::optional<int64_t> LeadingNumber(std::string_view line) {
  size_t i = line.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  size_t end = line.find_first_of(" ,", i);
  std::string_view field = line.substr(i, end == std::string_view::npos ? end : end - i);
  if (field.empty()) return std::nullopt;
  return ParseWholeNumber(field);
}

void ReadSetting(const std::vector<std::string>& lines, size_t index, int16_t& field,
                 int largest) {
  if (index >= lines.size()) return;
  std::optional<int64_t> value = LeadingNumber(lines[index]);
  if (value && *value >= 0 && *value <= largest) field = static_cast<int16_t>(*value);
}

// Group k of a code line holds its value in its last three characters; blanks read as 0, and
// reading stops at the first character that is not a digit.
void ReadCodes(const std::vector<std::string>& lines, size_t index,
               std::array<uint8_t, 5>& codes) {
  if (index >= lines.size()) return;
  const std::string& line = lines[index];
  for (size_t k = 1; k <= codes.size(); ++k) {
    if (line.size() < 4 * k) break;
    std::string_view digits = std::string_view(line).substr(4 * k - 3, 3);
    const int value = DigitRunValue(digits, digits.find_first_not_of(' '));
    if (value <= 255) codes[k - 1] = static_cast<uint8_t>(value);
  }
}

std::string CodeLine(const std::array<uint8_t, 5>& codes, int16_t count) {
  std::string line;
  const int used = std::clamp<int>(count, 0, kMaxCodes);
  for (int k = 0; k < used; ++k) {
    std::string digits = std::to_string(codes[k]);
    line += "\\" + std::string(3 - digits.size(), '0') + digits;
  }
  while (line.size() < 20) line += "\\   ";
  return line.substr(0, 20);
}

std::string ConfigurationText(const RunSettings& settings) {
  const std::array<std::string, 11> lines = {
      settings.Compressed ? "C" : "N",
      NumberForm(settings.CompressOnCount),
      CodeLine(settings.CompressOnCodes, settings.CompressOnCount),
      NumberForm(settings.CompressOffCount),
      CodeLine(settings.CompressOffCodes, settings.CompressOffCount),
      NumberForm(settings.TopMargin),
      NumberForm(settings.BottomMargin),
      NumberForm(settings.LeftMargin),
      NumberForm(settings.RightMargin),
      NumberForm(settings.PaperHeight),
      NumberForm(settings.PaperWidth),
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

void ReadConfiguration(RunSettings& settings, std::string_view file_name) {
  const std::vector<std::string> lines = ReadTextLines(file_name, kLargestConfiguration);
  if (!lines.empty()) {
    if (lines[0] == "C") settings.Compressed = -1;
    if (lines[0] == "N") settings.Compressed = 0;
  }
  ReadSetting(lines, 1, settings.CompressOnCount, kMaxCodes);
  ReadCodes(lines, 2, settings.CompressOnCodes);
  ReadSetting(lines, 3, settings.CompressOffCount, kMaxCodes);
  ReadCodes(lines, 4, settings.CompressOffCodes);
  ReadSetting(lines, 5, settings.TopMargin, kLargestSetting);
  ReadSetting(lines, 6, settings.BottomMargin, kLargestSetting);
  ReadSetting(lines, 7, settings.LeftMargin, kLargestSetting);
  ReadSetting(lines, 8, settings.RightMargin, kLargestSetting);
  ReadSetting(lines, 9, settings.PaperHeight, kLargestSetting);
  ReadSetting(lines, 10, settings.PaperWidth, kLargestSetting);
}

bool ReadDatabaseConfiguration(RunSettings& settings, std::string_view directory) {
  const std::string file_name = std::string(directory) + std::string(kConfigurationFile);
  if (FileExists(file_name) == 0) return true;
  if (!HostIsPlainFile(HostPath(file_name))) return false;
  ReadConfiguration(settings, file_name);
  return true;
}

bool SaveConfiguration(const RunSettings& settings, std::string_view directory) {
  // Never written in place: the old file may be a link or have other names, and whatever they
  // lead to is not this directory's to change.
  return ReplaceFileInDirectory(directory, kConfigurationFile, ConfigurationText(settings));
}

}  // namespace kr
