#pragma once
// A GEDCOM file read, checked and mapped in memory, ready to be written as a PAF database;
// nothing here touches a file.
#include <cstdint>
#include <string>
#include <string_view>

#include "gedcom/character_sets.h"
#include "gedcom/import_log.h"
#include "paf/paf_writer.h"

namespace kr {

struct GedcomImport {
  std::string refusal;  // why nothing may be written; empty when the records can be
  // Why the file could not be read here, through no fault of its own (the Unicode module its
  // texts need is missing); nothing may be written either.
  std::string failure;
  DecodedGedcom source;  // its text, character set and version
  ImportLog log;
  PafRecords records;
  int32_t individuals = 0, marriages = 0, names = 0;
};

// The most records of each kind a PAF database can number.
inline constexpr int32_t kMostPafRecords = 32767;

GedcomImport ReadGedcomImport(std::string_view bytes);

}  // namespace kr
