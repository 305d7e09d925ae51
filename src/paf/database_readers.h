#pragma once
// Readers of INDIV2.DAT, MARR2.DAT and NAME2.DAT. directory is a DOS directory text ending with
// "\" to which the file name is appended. The files are only ever opened read-only.
//
// A record past the end of a file (a truncated or damaged database) reads as an empty record:
// all numbers 0, all texts blank or empty, so every chain ends there.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "paf/records.h"

namespace kr {

// The count in bytes 2-11 of the header record; 0 when the file is missing or holds no digits.
int32_t ReadRecordCount(std::string_view directory, std::string_view file_name);
void ReadIndividual(std::string_view directory, int32_t rin, IndividualRecord& record);
bool IsDeleted(const IndividualRecord& record);
MarriageRecord ReadMarriage(std::string_view directory, int32_t marriage_number);
NameRecord ReadNameRecord(std::string_view directory, int32_t name_number);
// Trailing blanks removed; empty for name number 0.
std::string ReadName(std::string_view directory, int32_t name_number);
// The same text inside the bytes of NAME2.DAT, without a copy, for a caller that reads several
// names from one look at the file; valid as long as the bytes are.
std::string_view StoredNameText(std::span<const uint8_t> names_file, int32_t name_number);
// The name number of text in the name tree (letter case aside), or 0 when the tree does not hold
// it; telling the user is the caller's part. A tree whose links loop or leave the file ends the
// walk as not found.
int32_t FindName(std::string_view directory, std::string_view text);
// "SURNAME, Given1 Given2 Given3 Title".
std::string IndexName(std::string_view directory, const IndividualRecord& record);

// The readers hold whole files and look at them again at least once a second, at every
// ReadRecordCount and whenever another directory is asked for. Whoever rewrites a database
// behind their back within that second (the writer does, and so may a test that damages a file)
// calls this so that the next read goes to the files again.
void ForgetCachedDatabaseFiles();

}  // namespace kr
