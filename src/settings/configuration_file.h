#pragma once
// KINREL.CFG: the printer settings kept per database, 11 text lines ending in CR LF.
#include <string>
#include <string_view>

#include "report/run_settings.h"

namespace kr {

// Replaces the printer fields from the file. A file that is short, damaged or not text at all
// changes only the fields it states soundly: a line that is not a number, a count outside 0-5,
// a code above 255 or a margin outside 0-999 leaves the field as it was.
void ReadConfiguration(RunSettings& settings, std::string_view file_name);
// The printer settings kept with the database of directory (a DOS directory text ending with
// "\"), read into settings when the file is there. False when it is there but no plain file (a
// named pipe or a device would hold the program at its read): then nothing is read.
bool ReadDatabaseConfiguration(RunSettings& settings, std::string_view directory);
// Creates or replaces directory + "KINREL.CFG"; false when the file could not be written whole.
bool SaveConfiguration(const RunSettings& settings, std::string_view directory);

}  // namespace kr
