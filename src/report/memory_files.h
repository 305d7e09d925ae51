#pragma once
// Files held in memory under their names, as streams like those of files on disk: a report
// keeps its work files and KR.IDX here where the database directory cannot be written or the
// family tree has no directory of its own. A file's bytes live as long as its name or a stream
// open on it, so a stream left open at exit never writes into freed memory.
#include <string_view>

#include "platform/dos_files.h"

namespace kr {

// Made anew (empty), replacing a file of that name.
DosFile CreateMemoryFile(std::string_view name);
// Null when no file has the name.
DosFile OpenMemoryFile(std::string_view name);
// False when no file has the name.
bool DeleteMemoryFile(std::string_view name);
// Replaces whatever had the name to; false when from is missing.
bool RenameMemoryFile(std::string_view from, std::string_view to);
void DeleteAllMemoryFiles();

}  // namespace kr
