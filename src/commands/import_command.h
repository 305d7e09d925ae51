#pragma once
// kinrel --import FILE.ged [--force] DIR: a GEDCOM file made into the PAF database of DIR.
#include <string>

namespace kr {

// The summary on standard output; status 0 when DIR holds the new database, 1 when writing it
// failed, 2 when it was refused (nothing written), 128 + signal when interrupted.
int RunImportCommand(const std::string& gedcom_path, const std::string& directory, bool force);

}  // namespace kr
