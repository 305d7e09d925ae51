#pragma once
// The Unicode module (kinrel-unicode.so), loaded when a text first needs it: from beside the
// program, as in the build tree, else from where the installation puts it relative to the
// program's directory (../lib/<arch>/kinrel/ for /usr/bin/kinrel).
#include <string>

#include "gedcom/unicode_functions.h"

namespace kr {

// Null when the module cannot be loaded; every later call gives the same answer.
const UnicodeFunctions* UnicodeModule();
// Why the module could not be loaded; empty while no text has asked for it, or once it is loaded.
std::string UnicodeModuleProblem();

}  // namespace kr
