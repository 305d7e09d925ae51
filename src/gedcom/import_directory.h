#pragma once
// An import written as a database directory: the three PAF files and IMPORT.TXT are written
// (and synced to the disk) in a new directory beside their place and moved into place only once
// all of them are complete, so a failed or interrupted import leaves the directory as it was.
//
// A directory that did not exist is renamed into place whole. Into one that exists (--force),
// the files are swapped while the import holds the directory's report lock, which
// every report holds from its start to its end: the old files are moved aside into a directory
// of their own, the new ones moved in, and on a failure part of the way whatever moved is moved
// back. So a report, and another import, finds either all the old files or all the new ones,
// never a mix. A program that opens the files without the lock may find them missing for the
// moment of the swap, and a machine that stops in the middle of it can leave the old files in
// .import-old-* inside the directory.
#include <functional>
#include <string>

namespace kr {

struct DirectoryImport {
  enum class Result { Imported, Refused, Failed, Interrupted };
  Result result = Result::Refused;
  std::string message;  // why not, for anything but Imported
  std::string summary;  // for Imported
};

// force: a directory that holds a PAF database already has its three files (and IMPORT.TXT)
// replaced; without it such a directory is refused. The GEDCOM file is only read. waiting, when
// given, is called once as the import starts to wait for a report that uses the directory.
DirectoryImport ImportGedcomIntoDirectory(const std::string& gedcom_path,
                                          const std::string& directory, bool force,
                                          const std::function<void()>& waiting = {});

}  // namespace kr
