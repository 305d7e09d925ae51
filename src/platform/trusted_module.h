#pragma once
// A module of the program (a shared object with functions that need a large library), loaded
// only when they are first needed: by a program inside its build tree from that tree, else from
// the absolute directory the installation puts it in, and only when the file and its directory
// belong to root or the user and nobody else may write them.
#include <string>

#include "platform/outcome.h"

namespace kr {

// The module's entry (a function taking nothing) named entry_name, or why it cannot be had.
// The module stays loaded to the end of the program.
Result<void*> LoadTrustedModule(const std::string& file_name, const std::string& install_directory,
                                const std::string& build_tree, const char* entry_name);

}  // namespace kr
