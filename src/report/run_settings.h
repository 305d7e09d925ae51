#pragma once
// The one record that carries what a report needs to know about the run: the size and place of
// the database, where the output goes and how the printer is driven. The shell owns one.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "family/paf_family.h"

namespace kr {

// Where a report goes: always to the screen, and to the printer or the report file as well. The
// values are the ones the settings have always held.
enum ReportDestination : int16_t { kToScreen = 1, kToPrinter = 2, kToReportFile = 3 };

struct RunSettings {
  int32_t IndividualCount = 0;
  int32_t MarriageCount = 0;
  int16_t Compressed = 0;   // -1 on, 0 off
  ReportDestination Destination = kToScreen;
  // Kept whole: a path cut to a fixed width would name another place. Ends with "\" when set.
  std::string DatabaseDirectory;
  // Byte strings; only the first CompressOnCount / CompressOffCount bytes are in use, the rest
  // keep whatever was stored last.
  std::array<uint8_t, 5> CompressOnCodes{15, 255, 255, 255, 255};
  std::array<uint8_t, 5> CompressOffCodes{18, 255, 255, 255, 255};
  int16_t CompressOnCount = 1;
  int16_t CompressOffCount = 1;
  int16_t TopMargin = 6;
  int16_t BottomMargin = 6;
  int16_t LeftMargin = 0;
  int16_t RightMargin = 0;
  int16_t PaperHeight = 66;
  int16_t PaperWidth = 80;
  int16_t LineCount = 0;
  // Full name of the report file, upper case, kept whole.
  std::string OutputFile;
};

// IndividualCount and MarriageCount as the headers of the open database give them.
void TakeRecordCounts(const PafDatabase& database, RunSettings& settings);
// The database as a family tree up to those counts.
PafFamily PafTreeOf(const PafDatabase& database, const RunSettings& settings);

// Texts are stored with trailing blanks removed, as a padded field reads back.
inline std::string SettingText(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace kr
