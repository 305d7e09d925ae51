#pragma once
// Readers of INDIV2.DAT, MARR2.DAT and NAME2.DAT, over the files of an open database as they
// were when it was last opened. The files are only ever opened read-only.
//
// A record past the end of a file (a truncated or damaged database) reads as an empty record:
// all numbers 0, all texts blank or empty, so every chain ends there.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "paf/paf_database.h"
#include "paf/records.h"

namespace kr {

// The count in bytes 2-11 of the header record; 0 when the file is missing or holds no digits.
// A file_name other than INDIV2.DAT and MARR2.DAT is read from the database's directory.
int32_t ReadRecordCount(const PafDatabase& database, std::string_view file_name);
void ReadIndividual(const PafDatabase& database, int32_t rin, IndividualRecord& record);
bool IsDeleted(const IndividualRecord& record);
// The links of ReadIndividual's record, from the table decoded when the database was opened.
IndividualLinks ReadIndividualLinks(const PafDatabase& database, int32_t rin);
MarriageRecord ReadMarriage(const PafDatabase& database, int32_t marriage_number);
NameRecord ReadNameRecord(const PafDatabase& database, int32_t name_number);
// Trailing blanks removed; empty for name number 0.
std::string ReadName(const PafDatabase& database, int32_t name_number);
// The same text inside the bytes of NAME2.DAT, without a copy, for a caller that reads several
// names from one look at the file; valid as long as the bytes are.
std::string_view StoredNameText(std::span<const uint8_t> names_file, int32_t name_number);
// StoredNameText of the database's NAME2.DAT, from the places found when it was read.
std::string_view HeldNameText(const PafDatabase& database, int32_t name_number);
// The name number of text in the name tree (letter case aside), or 0 when the tree does not hold
// it; telling the user is the caller's part. A tree whose links loop or leave the file ends the
// walk as not found.
int32_t FindName(const PafDatabase& database, std::string_view text);
}  // namespace kr
