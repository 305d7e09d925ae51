#pragma once
// The Unicode module (kinrel-unicode.so), loaded when a text first needs it: by a program inside
// its build tree from that tree, else from the absolute directory the installation puts it in
// (/usr/lib/<arch>/kinrel/ for the package), and only when the file and its directory belong to
// root or the user and nobody else may write them.
#include <string>

#include "gedcom/unicode_functions.h"

namespace kr {

// Null when the module cannot be loaded; every later call gives the same answer.
const UnicodeFunctions* UnicodeModule();
// Why texts that asked for the module could not be converted, for a reading to fail with; empty
// while no text has asked for it, or once it is loaded.
std::string UnconvertedTextsProblem();

}  // namespace kr
