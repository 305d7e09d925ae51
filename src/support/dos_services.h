#pragma once
// The program's own path, the parts of a path, and existence tests of directories and files
// with the DOS rules, over the DOS view of the host file system. Truth values are -1 and 0.
#include <cstdint>
#include <string>
#include <string_view>

namespace kr {

// The full host path of the running program, or the empty text when it cannot be read.
std::string ProgramPath();

// "\", "/" and ":" separate. Part 1 the drive ("X:"), 2 the directory without the drive up to
// its last "\" or "/", 3 the drive and directory, 4 the base name, 5 the extension without its
// ".", 6 name and extension. Any other part, or a result above 1024 characters, is empty.
std::string PathPart(int16_t part, std::string_view path);

// "\" (or "/") alone is the current drive's root; "X:" plus any third character tests the
// drive alone; otherwise one trailing separator is dropped and the name must be a directory.
int16_t DirExists(std::string_view path);
// True for a file of that name, hidden ones included, never for a directory; one trailing
// separator is dropped.
//
// In both tests "*" (any run) and "?" (one character) in the last component match as a
// directory search does, ignoring letter case, and a pattern ending in ".*" also matches
// names without a ".". Unreadable or missing directories give false, never a prompt.
int16_t FileExists(std::string_view file_name);

}  // namespace kr
