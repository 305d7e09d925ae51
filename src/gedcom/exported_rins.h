#pragma once
// A file this program exported names each individual @I<RIN>@ and leaves deleted records out,
// so the RINs of the database it came from have gaps. Taking those RINs back, with a deleted
// record in each gap, lets a database go out and come back with the same reports; any other
// file has its INDI records numbered in the order written.
#include <cstdint>
#include <optional>
#include <string_view>

#include "gedcom/gedcom_records.h"

namespace kr {

// The SOUR of the export's HEAD.
inline constexpr std::string_view kExportSource = "KINDREX";

// n of "@I<n>@" as the export writes it, n from 1 to the most a database holds; nothing for
// any other xref.
std::optional<int32_t> ExportedRin(std::string_view xref);

// When records come from the export and every INDI is @I<n>@ with n rising, from 1 up to the
// most a database holds, individual n goes to place n and each place between is filled with a
// deleted record; the identifier texts are then taken from REFN alone, as the export wrote them,
// since the xref is only the RIN. Otherwise records are left as they are.
void RestoreExportedRins(GedcomRecords& records);

}  // namespace kr
