#pragma once
// The decoded records of the three PAF 2.1 files. Numbers are stored as signed 16-bit values
// and kept widened to 32 bits; texts are copied byte for byte.
#include <array>
#include <cstdint>
#include <string>

namespace kr {

inline constexpr int kIndividualRecordSize = 92;
inline constexpr int kMarriageRecordSize = 28;
inline constexpr int kNameRecordSize = 21;

// Year, month, day and qualifier packed into 4 bytes.
using DateField = std::array<uint8_t, 4>;

struct IndividualRecord {
  int32_t Surname = 0;
  int32_t Given1 = 0;
  int32_t Given2 = 0;
  int32_t Given3 = 0;
  int32_t Title = 0;
  char Sex = ' ';  // "M", "F", "D" for a deleted record, anything else neither
  DateField BirthDate{};
  std::array<int32_t, 4> BirthPlace{};
  DateField ChristeningDate{};
  std::array<int32_t, 4> ChristeningPlace{};
  DateField DeathDate{};
  std::array<int32_t, 4> DeathPlace{};
  DateField BurialDate{};
  std::array<int32_t, 4> BurialPlace{};
  std::array<std::array<char, 3>, 3> ExtraText{};
  std::array<int32_t, 4> ExtraNumber{};
  int32_t NextSibling = 0;
  int32_t FirstMarriage = 0;
  int32_t ParentsMarriage = 0;
  std::array<char, 10> IdText{};
  bool operator==(const IndividualRecord&) const = default;
};

// The fields of an individual record that a walk through the family follows.
struct IndividualLinks {
  char Sex = ' ';
  int16_t NextSibling = 0;
  int16_t FirstMarriage = 0;
  int16_t ParentsMarriage = 0;
};

struct MarriageRecord {
  int32_t Husband = 0;
  int32_t Wife = 0;
  int32_t FirstChild = 0;
  int32_t HusbandNextMarriage = 0;
  int32_t WifeNextMarriage = 0;
  bool operator==(const MarriageRecord&) const = default;
};

struct NameRecord {
  int32_t LeftLink = 0;
  std::string Text;  // up to the first zero byte from byte 3; empty when there is none
  int32_t RightLink = 0;
  bool operator==(const NameRecord&) const = default;
};

}  // namespace kr
