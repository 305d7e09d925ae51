#pragma once
// One section of the report from a work file of RINs: a centred title, a line per person, and
// the "There are" count; plus the rules every printed line obeys (left margin, page break).
#include <cstdint>
#include <string>
#include <string_view>

#include "family/family_tree.h"
#include "report/run_settings.h"
#include "report/seen_flags.h"

namespace kr {

// A work file that holds no RIN from 1 to IndividualCount is an empty section: nothing is
// printed or counted. Numbers outside that range (a damaged file) are passed over. False, with
// nothing printed, when the work file cannot be opened or is not what the report wrote into it
// (see WorkFileLedger).
bool PrintSection(std::string_view title, std::string_view work_file_name, int32_t& running_total,
                  std::string_view male_code, std::string_view female_code, const FamilyTree& tree,
                  RunSettings& settings, SeenFlags& seen_flags);
// The code a person of sex gets in a section: the male code for "M", the female code for "F",
// the male code and "?" for anything else.
std::string SectionCode(std::string_view male_code, std::string_view female_code, char sex);
// How person lines are laid out: the RIN right-aligned in rin_width places; a line of UTF-8
// texts wider than the screen is broken and goes on indented under the name.
struct ListingColumns {
  int rin_width = 6;
  TextCode texts = TextCode::Cp437;
};
// Six places, or as many as the largest RIN needs.
int RinColumnWidth(int32_t person_count);
// How a listing line says the pedigree: "adopted", "foster", ...; empty for birth.
std::string_view PedigreeWord(Pedigree pedigree);
// The line of one person: the RIN, the name, the years, and how the person belongs to the
// family that brought them into the report where that is not by birth ("adopted").
void PrintPersonLine(int32_t rin, const PersonFacts& facts, RunSettings& settings,
                     std::string_view code, const ListingColumns& columns = {},
                     Pedigree pedigree = Pedigree::Birth);
// A UTF-8 line wider than the screen goes on over the rows below, broken at blanks, each
// continuation indented by indent, so that a page counts the rows it really takes.
void PrintWrappedLine(RunSettings& settings, std::string_view line, size_t indent);
// One line of the report on the screen and on its destination: the printer, counting it
// towards the page, or the report file.
void PrintReportLine(RunSettings& settings, std::string_view text);
void AdvancePrinterLine(RunSettings& settings);
// A form feed, then the top margin of the new page; the page's line count starts after it.
void StartPrinterPage(RunSettings& settings);
// The printer codes that start and end compressed print, when the printer is set to it.
void SendCompressOnCodes(const RunSettings& settings);
void SendCompressOffCodes(const RunSettings& settings);
// (80 - length) / 2 blanks in front; none for 80 characters or more. The length of UTF-8 text
// is the columns it takes.
std::string CentredText(std::string_view text, TextCode code = TextCode::Cp437);

}  // namespace kr
