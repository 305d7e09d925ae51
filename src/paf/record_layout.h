#pragma once
// The byte layouts of the three PAF records, shared by the readers and the writer so that both
// agree on every position. Callers pass exactly one record's bytes.
#include <cstdint>
#include <span>
#include <string_view>

#include "paf/records.h"

namespace kr {

void DecodeIndividual(std::span<const uint8_t, kIndividualRecordSize> bytes,
                      IndividualRecord& record);
IndividualLinks DecodeIndividualLinks(std::span<const uint8_t, kIndividualRecordSize> bytes);
void EncodeIndividual(const IndividualRecord& record,
                      std::span<uint8_t, kIndividualRecordSize> bytes);
MarriageRecord DecodeMarriage(std::span<const uint8_t, kMarriageRecordSize> bytes);
void EncodeMarriage(const MarriageRecord& record, std::span<uint8_t, kMarriageRecordSize> bytes);
NameRecord DecodeNameRecord(std::span<const uint8_t, kNameRecordSize> bytes);
// The name text of a record, without making a copy: every name shown passes through it.
std::string_view NameTextOf(std::span<const uint8_t, kNameRecordSize> bytes);
// At most 17 bytes of text go into bytes 3-19; a shorter text is followed by zero bytes, so
// only a text of 17 bytes leaves its end to whatever bytes 20-21 hold.
void EncodeNameRecord(const NameRecord& record, std::span<uint8_t, kNameRecordSize> bytes);

// What a record that the file does not hold reads as: every number 0, Sex and the fixed texts
// blank, the dates four zero bytes.
IndividualRecord EmptyIndividual();

}  // namespace kr
