#pragma once
// The list of recently chosen database directories: up to 8 lines ending in CR LF, the most
// recent first.
#include <string>
#include <string_view>
#include <vector>

namespace kr {

inline constexpr size_t kMostRecentDirectories = 8;

// Where the list is kept for the program at program_path: beside the program as its base name
// + ".CFG" when that directory is writable and is not the one the program is installed in
// (KR_INSTALL_BINDIR, such as /usr/bin), otherwise in the user's configuration directory
// ($XDG_CONFIG_HOME/kinrel/, else ~/.config/kinrel/). A place where the list would be a
// database's KINREL.CFG (a directory that holds NAME2.DAT) is never used. Empty when there is
// no place for it.
std::string RecentListFile(std::string_view program_path);

// At most the first 8 lines, in upper case, each ending with "\". Empty when the file is
// missing or unreadable.
std::vector<std::string> ReadRecentDirectories(std::string_view list_file);

// The candidate first, then the others in their earlier order without a second copy of it; the
// oldest drops out past 8.
void MoveToFront(std::vector<std::string>& recent, const std::string& candidate);

// Creates or replaces the list file, creating the configuration directory when needed; false
// when it could not be written.
bool WriteRecentDirectories(std::string_view list_file, const std::vector<std::string>& recent);

}  // namespace kr
