#pragma once
// kinrel --export FILE.ged [DIR]: the database of DIR written as a GEDCOM file.
#include <string>

namespace kr {

// 0 when all of the database was written, 1 when the file was written but something of a
// damaged database could not be (standard error lists each case), 2 when the database cannot
// be read or the file cannot be written (an earlier file of the name is then left as it was).
int RunExportCommand(const std::string& gedcom_path, const std::string& directory);

}  // namespace kr
