#pragma once
// The INDI and FAM records of a GEDCOM file, with what the database can hold of them; every
// other line is logged as not held. Texts stay UTF-8 as the file wrote them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gedcom/gedcom_line_reader.h"
#include "gedcom/import_log.h"

namespace kr {

struct GedcomValue {
  std::string text;
  int32_t line = 0;  // 0: the record has no such line
};

struct GedcomEvent {
  int32_t line = 0;  // 0: the record has no such event
  GedcomValue date, place;
};

// A FAMC: the family, and the PEDI below it ("birth", "adopted", ...; empty when none).
struct GedcomChildLink {
  GedcomValue family;
  std::string pedigree;
};

struct GedcomIndividual {
  int32_t line = 0;
  std::string xref;  // with its @ signs
  GedcomValue name, name_prefix, name_suffix, title, sex, refn;
  // The NAME's pieces, which say where the given names end when the value itself cannot
  // ("a/b/c /Smith/").
  GedcomValue given_names, surname, surname_prefix;
  GedcomEvent birth, christening, baptism, death, burial;
  std::vector<GedcomValue> spouse_families;    // FAMS pointers in the order written
  std::vector<GedcomChildLink> child_families;  // FAMC pointers
  bool deleted = false;  // no record of the file: a RIN the database it was exported from left free
};

struct GedcomFamily {
  int32_t line = 0;
  std::string xref;
  GedcomValue husband, wife;
  std::vector<GedcomValue> children;
};

struct GedcomRecords {
  std::string source;  // the system that wrote the file: the HEAD's SOUR
  // Set by RestoreExportedRins: the xrefs are the RINs of the database the file came from, and
  // its identifier texts are in the REFN lines.
  bool exported_rins = false;
  std::vector<GedcomIndividual> individuals;
  std::vector<GedcomFamily> families;
};

// The records of the whole text, read line by line (see ReadGedcomLines for conc_allowed); only
// the lines of one record's level 1 line are held at a time. A file that does not end with TRLR
// is logged as cut short.
GedcomRecords ReadGedcomRecords(std::string_view text, bool conc_allowed, ImportLog& log);

}  // namespace kr
