#pragma once
// A GEDCOM file opened where a database directory is asked for: imported into a directory of
// the user's cache ($XDG_CACHE_HOME/kinrel/, else ~/.cache/kinrel/), one for each GEDCOM file
// by its full path, and imported again only when the file has changed since.
#include <string>
#include <string_view>

#include "platform/outcome.h"

namespace kr {

// True for a name that ends in ".ged" in any letter case.
bool IsGedcomFileName(std::string_view name);

struct CachedGedcom {
  std::string directory;  // host path of the database made of the file; empty when none
  std::string summary;    // the import's summary when it was imported now; empty when reused
  std::string problem;    // why there is no database
  bool interrupted = false;  // a signal ended the wait for the cache or its import
};

// gedcom_path is a host path of an existing file, which is only read.
CachedGedcom OpenCachedGedcom(const std::string& gedcom_path);

// The directory of the user's cache that belongs to a GEDCOM file held as written, made when
// it is not there: its printer settings (KINREL.CFG), its reports' work files and their
// default report file live there, as a PAF database's live beside it. The problem instead when
// the cache cannot have it.
Result<std::string> TreeDirectory(const std::string& gedcom_path);

}  // namespace kr
