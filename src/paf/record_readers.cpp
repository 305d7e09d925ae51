#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "paf/database_file_cache.h"
#include "paf/database_readers.h"
#include "paf/record_layout.h"

namespace kr {
namespace {

constexpr std::string_view kIndividualFile = "INDIV2.DAT";
constexpr std::string_view kMarriageFile = "MARR2.DAT";
constexpr std::string_view kNameFile = "NAME2.DAT";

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

}  // namespace

int32_t ReadRecordCount(std::string_view directory, std::string_view file_name) {
  // Counting the records is where a database is taken up or a scan begins, so every file of the
  // directory is looked at again: nothing read afterwards comes from a file that has changed.
  RecheckDatabaseFiles(directory);
  std::span<const uint8_t> file = DatabaseFileBytes(directory, file_name);
  if (file.size() < 2) return 0;
  std::span<const uint8_t> field = file.subspan(1, std::min<size_t>(10, file.size() - 1));
  return ReadCountText(std::string_view(reinterpret_cast<const char*>(field.data()), field.size()));
}

void ReadIndividual(std::string_view directory, int32_t rin, IndividualRecord& record) {
  std::span<const uint8_t> file = DatabaseFileBytes(directory, kIndividualFile);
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
  std::span<const uint8_t> file = DatabaseFileBytes(directory, kMarriageFile);
  return DecodeMarriage(RecordBytes<kMarriageRecordSize>(file, marriage_number));
}

NameRecord ReadNameRecord(std::string_view directory, int32_t name_number) {
  std::span<const uint8_t> file = DatabaseFileBytes(directory, kNameFile);
  return DecodeNameRecord(RecordBytes<kNameRecordSize>(file, name_number));
}

std::string ReadName(std::string_view directory, int32_t name_number) {
  if (name_number == 0) return {};
  std::string text = ReadNameRecord(directory, name_number).Text;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace kr
