#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "paf/database_readers.h"
#include "paf/paf_database.h"
#include "paf/record_layout.h"
#include "platform/dos_files.h"
#include "platform/pc_text.h"

namespace kr {
namespace {

// Item n lives in record n + 1; record 1 is the header. A record that the file does not hold
// in full (a truncated or damaged database) or a number below 1 reads as the empty record, so a
// bad reference ends a chain instead of reading garbage.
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

// The first record's 21 bytes of a file that the readers do not hold.
std::string HeaderOfOtherFile(std::string_view directory, std::string_view file_name) {
  std::string header(kNameRecordSize, '\0');
  DosFile file = OpenDosFile(std::string(directory) + std::string(file_name), FileOp::OpenRead);
  header.resize(file ? std::fread(header.data(), 1, header.size(), file.get()) : 0);
  return header;
}

std::optional<DatabaseFile> HeldFileNamed(std::string_view file_name) {
  for (DatabaseFile file : {DatabaseFile::Individuals, DatabaseFile::Marriages}) {
    if (ToCapitals(file_name) == FileNameOf(file)) return file;
  }
  return std::nullopt;
}

}  // namespace

int32_t ReadRecordCount(const PafDatabase& database, std::string_view file_name) {
  std::string header;
  if (std::optional<DatabaseFile> held = HeldFileNamed(file_name)) {
    std::span<const uint8_t> bytes = DatabaseFileBytes(database, *held);
    header.assign(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 11));
  } else {
    header = HeaderOfOtherFile(database.directory, file_name);
  }
  return header.size() < 2 ? 0 : ReadCountText(std::string_view(header).substr(1, 10));
}

void ReadIndividual(const PafDatabase& database, int32_t rin, IndividualRecord& record) {
  std::span<const uint8_t> file = DatabaseFileBytes(database, DatabaseFile::Individuals);
  if (!HoldsRecord(file, rin, kIndividualRecordSize)) {
    record = EmptyIndividual();
    return;
  }
  DecodeIndividual(
      file.subspan(static_cast<size_t>(rin) * kIndividualRecordSize).first<kIndividualRecordSize>(),
      record);
}

bool IsDeleted(const IndividualRecord& record) { return record.Sex == 'D'; }

IndividualLinks ReadIndividualLinks(const PafDatabase& database, int32_t rin) {
  if (rin < 1 || static_cast<size_t>(rin) > database.links.size()) return IndividualLinks{};
  return database.links[static_cast<size_t>(rin) - 1];
}

MarriageRecord ReadMarriage(const PafDatabase& database, int32_t marriage_number) {
  std::span<const uint8_t> file = DatabaseFileBytes(database, DatabaseFile::Marriages);
  return DecodeMarriage(RecordBytes<kMarriageRecordSize>(file, marriage_number));
}

NameRecord ReadNameRecord(const PafDatabase& database, int32_t name_number) {
  std::span<const uint8_t> file = DatabaseFileBytes(database, DatabaseFile::Names);
  return DecodeNameRecord(RecordBytes<kNameRecordSize>(file, name_number));
}

std::string_view StoredNameText(std::span<const uint8_t> names_file, int32_t name_number) {
  std::string_view text = NameTextOf(RecordBytes<kNameRecordSize>(names_file, name_number));
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view HeldNameText(const PafDatabase& database, int32_t name_number) {
  if (name_number < 1 || static_cast<size_t>(name_number) > database.name_texts.size()) return {};
  const PafDatabase::NameText& place = database.name_texts[static_cast<size_t>(name_number) - 1];
  const std::span<const uint8_t> file = DatabaseFileBytes(database, DatabaseFile::Names);
  return {reinterpret_cast<const char*>(file.data()) + place.offset, place.length};
}

std::string ReadName(const PafDatabase& database, int32_t name_number) {
  if (name_number == 0) return {};
  return std::string(
      StoredNameText(DatabaseFileBytes(database, DatabaseFile::Names), name_number));
}

}  // namespace kr
