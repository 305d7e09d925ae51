#pragma once
// An import written as a database directory: the three PAF files and IMPORT.TXT are written
// into a new directory beside it and moved into place only once all of them are complete, so a
// failed or interrupted import leaves the directory as it was.
#include <string>

namespace kr {

struct DirectoryImport {
  enum class Result { Imported, Refused, Failed, Interrupted };
  Result result = Result::Refused;
  std::string message;  // why not, for anything but Imported
  std::string summary;  // for Imported
};

// force: a directory that holds a PAF database already has its three files (and IMPORT.TXT)
// replaced; without it such a directory is refused. The GEDCOM file is only read.
DirectoryImport ImportGedcomIntoDirectory(const std::string& gedcom_path,
                                          const std::string& directory, bool force);

}  // namespace kr
