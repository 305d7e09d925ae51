#include "gedcom/export_dates.h"

#include <array>
#include <string_view>

#include "gedcom/gedcom_months.h"

namespace kr {
namespace {

constexpr int kSeeNoteMonth = 13;

std::string_view QualifierText(int code) {
  switch (code) {
    case 0: return "BEF ";
    case 1: return "ABT ";
    case 3: return "AFT ";
    // Code 2, the one two-bit value left, writes the date without a prefix.
    default: return "";
  }
}

void AddLeftOut(GedcomDate& date, std::string_view what) {
  if (!date.left_out.empty()) date.left_out += "; ";
  date.left_out += what;
}

}  // namespace

GedcomDate GedcomDateOf(const DateField& date) {
  const int year = date[0] * 16 + (date[1] >> 4);
  const int month = (date[1] & 0x0F) * 2 + (date[2] >> 7);
  const int day = (date[2] >> 2) & 0x1F;
  const int qualifier = date[2] & 0x03;
  GedcomDate result;
  // The empty field reads as a date before year 0: no date at all.
  if (year == 0 && month == 0 && day == 0) return result;

  std::string day_month;
  if (month >= 1 && month <= 12) {
    if (day != 0) day_month = std::to_string(day) + " ";
    day_month += kGedcomMonths[month - 1];
  } else {
    if (month == kSeeNoteMonth) {
      AddLeftOut(result, "the month SEE NOTE");
    } else if (month != 0) {
      AddLeftOut(result, "the month code " + std::to_string(month));
    }
    if (day != 0) AddLeftOut(result, "the day " + std::to_string(day) + " without a month");
  }
  if (year == 0) {
    // A GEDCOM date needs a year; a phrase keeps the day and month for the reader.
    if (day_month.empty()) {
      AddLeftOut(result, "no year, so no date");
    } else {
      result.text = "(" + std::string(QualifierText(qualifier)) + day_month + ")";
      AddLeftOut(result, "no year, so written as a date phrase");
    }
    return result;
  }
  result.text = std::string(QualifierText(qualifier)) + day_month;
  if (!day_month.empty()) result.text += ' ';
  // The standard's year has three digits at least: "20" would not be read as a year.
  std::string year_text = std::to_string(year);
  if (year_text.size() < 3) year_text.insert(0, 3 - year_text.size(), '0');
  result.text += year_text;
  return result;
}

}  // namespace kr
