#pragma once
// The parameter record of the support library: the input-event fields of the keyboard and
// mouse services and the array and sort fields of the name array. The shell owns one.
#include <cstdint>

namespace kr {

struct SupportBlock {
  int16_t ShiftState = 0;
  int16_t ScanOrColumn = 0;
  int16_t CharOrRow = 0;
  int16_t LeftButton = 0;
  int16_t RightButton = 0;
  int16_t RegionTop = 1;
  int16_t RegionLeft = 1;
  int16_t RegionBottom = 25;
  int16_t RegionRight = 80;
  int16_t CaseExact = 0;
  int16_t ElementSize = 0;
  int16_t KindOrKeyPosition = 0;
  int16_t KeyType = 0;
  int16_t Descending = 0;
  int16_t Handle = 0;
  int16_t KeyLength = 0;
  int32_t CountOrFirst = 0;
  int32_t LastIndex = 0;
};

}  // namespace kr
