#pragma once
// What an import tells its user: the summary on standard output, and IMPORT.TXT, which lists
// every case the summary counts with its GEDCOM line. Both UTF-8.
#include <string>

#include "gedcom/gedcom_import.h"

namespace kr {

// The counts of records and of each kind of loss; gedcom_name and directory as the user gave
// them.
std::string ImportSummary(const GedcomImport& import, const std::string& gedcom_name,
                          const std::string& directory);
// The summary, then one line per case in the order of the file.
std::string ImportReportText(const GedcomImport& import, const std::string& gedcom_name,
                             const std::string& directory);

}  // namespace kr
