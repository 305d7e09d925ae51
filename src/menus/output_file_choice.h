#pragma once
// The report file: asked for on row 18, PRINT.DAT in the database directory by default.
#include <string_view>

#include "report/run_settings.h"

namespace kr {

// Destination becomes kToReportFile. OutputFile becomes the name in upper case once the user allows it: a
// new file, or an existing one answered "Y" to the overwrite question, which deletes that one
// file. Names that cannot be the report file (wildcards, a directory, a PAF database file) are
// refused with a message and asked again, and so is a declined overwrite while no report file
// has been named yet; a declined overwrite keeps the earlier report file.
void ChooseOutputFile(RunSettings& settings, std::string_view directory);

}  // namespace kr
