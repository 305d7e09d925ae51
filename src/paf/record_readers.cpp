#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "paf/capitals.h"
#include "paf/database_file_cache.h"
#include "paf/database_readers.h"
#include "paf/record_layout.h"
#include "platform/dos_files.h"

namespace kr {
namespace {

// Item n lives in record n + 1. A record that the file does not hold in full (a truncated or
// damaged database, or a number below 1) comes back empty, and the caller decodes it as the
// empty record, so a bad reference ends a chain instead of reading garbage.
// Record 1 is the header, so number 0 (none) reads as empty too.
bool HoldsRecord(std::span<const uint8_t> file, int32_t number, size_t size) {
  return number >= 1 && (static_cast<uint64_t>(number) + 1) * size <= file.size();
}

// For the marriage and name records, whose empty form is all zero bytes.
template <size_t Size>
std::span<const uint8_t, Size> RecordBytes(std::span<const uint8_t> file, int32_t number) {
  static constexpr std::array<uint8_t, Size> kNothing{};
  if (!HoldsRecord(file, number, Size)) return std::span<const uint8_t, Size>(kNothing);
  return file.subspan(static_cast<size_t>(number) * Size).template first<Size>();
}

// Leading blanks are skipped, a sign may follow, then digits and an optional fraction; the
// nearest whole number is taken. Ten characters can spell more than 32 bits hold, so the value
// is held at the limits of the 32-bit count.
int32_t ReadCountText(std::string_view field) {
  size_t at = 0;
  while (at < field.size() && field[at] == ' ') ++at;
  bool negative = false;
  if (at < field.size() && (field[at] == '-' || field[at] == '+')) negative = field[at++] == '-';
  double value = 0;
  while (at < field.size() && field[at] >= '0' && field[at] <= '9') {
    value = value * 10 + (field[at++] - '0');
  }
  if (at < field.size() && field[at] == '.') {
    double weight = 0.1;
    for (++at; at < field.size() && field[at] >= '0' && field[at] <= '9'; ++at) {
      value += weight * (field[at] - '0');
      weight /= 10;
    }
  }
  value = std::round(negative ? -value : value);
  value = std::clamp<double>(value, std::numeric_limits<int32_t>::min(),
                             std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(value);
}

std::string HeaderOfOtherFile(std::string_view directory, std::string_view file_name) {
  std::string header(kNameRecordSize, '\0');
  DosFile file = OpenDosFile(std::string(directory) + std::string(file_name), FileOp::OpenRead);
  header.resize(file ? std::fread(header.data(), 1, header.size(), file.get()) : 0);
  return header;
}

bool SameName(std::string_view a, std::string_view b) { return ToCapitals(a) == ToCapitals(b); }

}  // namespace

int32_t ReadRecordCount(std::string_view directory, std::string_view file_name) {
  // Counting the records is where a database is taken up or a scan begins, so every file of the
  // directory is looked at again: nothing read afterwards comes from a file that has changed.
  RecheckDatabaseFiles(directory);
  std::string_view header;
  std::string other_header;
  if (SameName(file_name, FileNameOf(DatabaseFile::Individuals)) ||
      SameName(file_name, FileNameOf(DatabaseFile::Marriages))) {
    DatabaseFile file = SameName(file_name, FileNameOf(DatabaseFile::Individuals))
                            ? DatabaseFile::Individuals
                            : DatabaseFile::Marriages;
    std::span<const uint8_t> bytes = DatabaseFileBytes(directory, file);
    header = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  } else {
    other_header = HeaderOfOtherFile(directory, file_name);
    header = other_header;
  }
  return header.size() < 2 ? 0 : ReadCountText(header.substr(1, 10));
}

void ReadIndividual(std::string_view directory, int32_t rin, IndividualRecord& record) {
  std::span<const uint8_t> file = DatabaseFileBytes(directory, DatabaseFile::Individuals);
  if (!HoldsRecord(file, rin, kIndividualRecordSize)) {
    record = EmptyIndividual();
    return;
  }
  DecodeIndividual(file.subspan(static_cast<size_t>(rin) * kIndividualRecordSize)
                       .first<kIndividualRecordSize>(),
                   record);
}

bool IsDeleted(const IndividualRecord& record) { return record.Sex == 'D'; }

MarriageRecord ReadMarriage(std::string_view directory, int32_t marriage_number) {
  std::span<const uint8_t> file = DatabaseFileBytes(directory, DatabaseFile::Marriages);
  return DecodeMarriage(RecordBytes<kMarriageRecordSize>(file, marriage_number));
}

NameRecord ReadNameRecord(std::string_view directory, int32_t name_number) {
  std::span<const uint8_t> file = DatabaseFileBytes(directory, DatabaseFile::Names);
  return DecodeNameRecord(RecordBytes<kNameRecordSize>(file, name_number));
}

std::string ReadName(std::string_view directory, int32_t name_number) {
  if (name_number == 0) return {};
  std::span<const uint8_t> file = DatabaseFileBytes(directory, DatabaseFile::Names);
  std::string_view text = NameTextOf(RecordBytes<kNameRecordSize>(file, name_number));
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace kr
