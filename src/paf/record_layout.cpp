/*
 * Turns the raw bytes of one individual, marriage or name record into its struct and back. Numbers
 * pass through NumberAt and PutNumber, and both directions take their positions from the same
 * offset constants, so moving a field changes reading and writing together. The spans fix the
 * record size at compile time, so no length is checked here. Finding a record in its file and
 * handling absent ones is left to the callers.
 */
#include "paf/record_layout.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace kr {
namespace {

// Every stored number is a signed 16-bit little-endian value, so 0xFFFF reads as -1 and can
// never pass for a reference.
int32_t NumberAt(const uint8_t* bytes) {
  // The cast to int16_t carries the sign: bytes FE FF form 0xFFFE and give -2, where the unsigned
  // value would be 65534.
  return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
}

// Only the low 16 bits are kept, so a value outside -32768 to 32767 does not survive: 40000 is
// stored as 0x9C40 and reads back as -25536.
void PutNumber(int32_t value, uint8_t* bytes) {
  auto pattern = static_cast<uint16_t>(value);
  bytes[0] = static_cast<uint8_t>(pattern & 0xFF);
  bytes[1] = static_cast<uint8_t>(pattern >> 8);
}

template <size_t N>
void CopyOut(const std::array<char, N>& text, uint8_t* bytes) {
  std::copy_n(reinterpret_cast<const uint8_t*>(text.data()), N, bytes);
}

// Byte offsets (from 0) of the fields of an individual record.
constexpr int kSexAt = 10;
// An event takes 12 bytes, 4 of date and four 2-byte numbers, so the last one ends at byte 58.
constexpr int kEventAt[4] = {11, 23, 35, 47};  // date, then the four place numbers
// Texts and numbers alternate from byte 59 to 73; the fourth number stands apart in the record's
// last two bytes.
constexpr int kExtraTextAt[3] = {59, 64, 69};
constexpr int kExtraNumberAt[4] = {62, 67, 72, 90};
constexpr int kNextSiblingAt = 74;
constexpr int kFirstMarriageAt = 76;
constexpr int kParentsMarriageAt = 78;
constexpr int kIdTextAt = 80;

constexpr int kHusbandNextAt = 23;
constexpr int kWifeNextAt = 25;
constexpr int kNameTextAt = 2;
constexpr int kNameTextWidth = 17;
constexpr int kRightLinkAt = 19;

// Pairs each date with its places in the order of kEventAt. Being a template, it gives const
// pointers for a const record; the pointers last only as long as the record.
template <typename Record>
auto EventsOf(Record& record) {
  return std::array{
      std::pair{&record.BirthDate, &record.BirthPlace},
      std::pair{&record.ChristeningDate, &record.ChristeningPlace},
      std::pair{&record.DeathDate, &record.DeathPlace},
      std::pair{&record.BurialDate, &record.BurialPlace},
  };
}

}  // namespace

// Every person read in a report passes through here, so each field is one fixed-size copy.
void DecodeIndividual(std::span<const uint8_t, kIndividualRecordSize> bytes,
                      IndividualRecord& record) {
  const uint8_t* b = bytes.data();
  record.Surname = NumberAt(b);
  record.Given1 = NumberAt(b + 2);
  record.Given2 = NumberAt(b + 4);
  record.Given3 = NumberAt(b + 6);
  record.Title = NumberAt(b + 8);
  record.Sex = static_cast<char>(b[kSexAt]);
  const auto events = EventsOf(record);
  for (int e = 0; e < 4; ++e) {
    std::memcpy(events[e].first->data(), b + kEventAt[e], 4);
    // Place 3 of the birth is at 11 + 4 + 6 = 21, right before the christening at 23.
    for (int p = 0; p < 4; ++p) (*events[e].second)[p] = NumberAt(b + kEventAt[e] + 4 + 2 * p);
  }
  for (int t = 0; t < 3; ++t) std::memcpy(record.ExtraText[t].data(), b + kExtraTextAt[t], 3);
  for (int n = 0; n < 4; ++n) record.ExtraNumber[n] = NumberAt(b + kExtraNumberAt[n]);
  record.NextSibling = NumberAt(b + kNextSiblingAt);
  record.FirstMarriage = NumberAt(b + kFirstMarriageAt);
  record.ParentsMarriage = NumberAt(b + kParentsMarriageAt);
  std::memcpy(record.IdText.data(), b + kIdTextAt, record.IdText.size());
}

// Reads only four fields, for walks that need no names or events. Narrowing to int16_t loses
// nothing, since NumberAt returns no wider value.
IndividualLinks DecodeIndividualLinks(std::span<const uint8_t, kIndividualRecordSize> bytes) {
  const uint8_t* b = bytes.data();
  return {static_cast<char>(b[kSexAt]), static_cast<int16_t>(NumberAt(b + kNextSiblingAt)),
          static_cast<int16_t>(NumberAt(b + kFirstMarriageAt)),
          static_cast<int16_t>(NumberAt(b + kParentsMarriageAt))};
}

// Mirrors DecodeIndividual field by field. The fields cover all 92 bytes, so nothing of the
// buffer's earlier content remains.
void EncodeIndividual(const IndividualRecord& record,
                      std::span<uint8_t, kIndividualRecordSize> bytes) {
  uint8_t* b = bytes.data();
  PutNumber(record.Surname, b);
  PutNumber(record.Given1, b + 2);
  PutNumber(record.Given2, b + 4);
  PutNumber(record.Given3, b + 6);
  PutNumber(record.Title, b + 8);
  b[kSexAt] = static_cast<uint8_t>(record.Sex);
  auto events = EventsOf(record);
  for (int e = 0; e < 4; ++e) {
    std::copy_n(events[e].first->begin(), 4, b + kEventAt[e]);
    for (int p = 0; p < 4; ++p) PutNumber((*events[e].second)[p], b + kEventAt[e] + 4 + 2 * p);
  }
  for (int t = 0; t < 3; ++t) CopyOut(record.ExtraText[t], b + kExtraTextAt[t]);
  for (int n = 0; n < 4; ++n) PutNumber(record.ExtraNumber[n], b + kExtraNumberAt[n]);
  PutNumber(record.NextSibling, b + kNextSiblingAt);
  PutNumber(record.FirstMarriage, b + kFirstMarriageAt);
  PutNumber(record.ParentsMarriage, b + kParentsMarriageAt);
  CopyOut(record.IdText, b + kIdTextAt);
}

MarriageRecord DecodeMarriage(std::span<const uint8_t, kMarriageRecordSize> bytes) {
  const uint8_t* b = bytes.data();
  return MarriageRecord{.Husband = NumberAt(b),
                        .Wife = NumberAt(b + 2),
                        .FirstChild = NumberAt(b + 4),
                        .HusbandNextMarriage = NumberAt(b + kHusbandNextAt),
                        .WifeNextMarriage = NumberAt(b + kWifeNextAt)};
}

// Bytes 6-22 and 27 have no field and are left as they were, so the caller clears the buffer
// first.
void EncodeMarriage(const MarriageRecord& record, std::span<uint8_t, kMarriageRecordSize> bytes) {
  uint8_t* b = bytes.data();
  PutNumber(record.Husband, b);
  PutNumber(record.Wife, b + 2);
  PutNumber(record.FirstChild, b + 4);
  PutNumber(record.HusbandNextMarriage, b + kHusbandNextAt);
  PutNumber(record.WifeNextMarriage, b + kWifeNextAt);
}

// The view points into the caller's bytes and is valid only as long as they are.
std::string_view NameTextOf(std::span<const uint8_t, kNameRecordSize> bytes) {
  // The text runs to the first zero byte anywhere from byte 3 to the end of the record, the
  // link bytes included; without one the record holds no usable text.
  std::string_view rest(reinterpret_cast<const char*>(bytes.data()) + kNameTextAt,
                        kNameRecordSize - kNameTextAt);
  size_t zero = rest.find('\0');
  return zero == std::string_view::npos ? std::string_view() : rest.substr(0, zero);
}

NameRecord DecodeNameRecord(std::span<const uint8_t, kNameRecordSize> bytes) {
  return NameRecord{.LeftLink = NumberAt(bytes.data()),
                    .Text = std::string(NameTextOf(bytes)),
                    .RightLink = NumberAt(bytes.data() + kRightLinkAt)};
}

void EncodeNameRecord(const NameRecord& record, std::span<uint8_t, kNameRecordSize> bytes) {
  uint8_t* b = bytes.data();
  PutNumber(record.LeftLink, b);
  // Clearing first removes an older, longer text from a reused buffer and supplies the ending zero
  // for texts of up to 16 bytes.
  std::fill_n(b + kNameTextAt, kNameTextWidth, uint8_t{0});
  std::copy_n(reinterpret_cast<const uint8_t*>(record.Text.data()),
              std::min<size_t>(record.Text.size(), kNameTextWidth), b + kNameTextAt);
  PutNumber(record.RightLink, b + kRightLinkAt);
}

// The text arrays start as zero bytes, so they are blanked here; an id text shorter than 10
// characters copied over them stays padded with blanks.
IndividualRecord EmptyIndividual() {
  IndividualRecord record;
  record.Sex = ' ';
  for (auto& text : record.ExtraText) text.fill(' ');
  record.IdText.fill(' ');
  return record;
}

}  // namespace kr
