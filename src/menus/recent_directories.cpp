#include "menus/recent_directories.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "gedcom/gedcom_file_name.h"
#include "opening/database_opening.h"
#include "paf/paf_database.h"
#include "platform/dos_files.h"
#include "platform/host_files.h"
#include "platform/pc_text.h"
#include "settings/text_file.h"
#include "support/dos_services.h"

namespace kr {
namespace {

// Eight directory lines; anything past this is not ours and is not read.
constexpr size_t kLargestList = 64 * 1024;

// With the program beside a database and named KINREL, the list would be that database's
// printer configuration, and each would overwrite the other.
bool IsDatabaseConfiguration(std::string_view directory, std::string_view file_name) {
  return ToCapitals(file_name) == "KINREL.CFG" &&
         FileExists(std::string(directory) + std::string(FileNameOf(DatabaseFile::Names)));
}

// The directory `cmake --install` and the package put the program in belongs to the system (a
// root user could write to it, but files left there would outlive the package); the program
// installed there keeps its list with the user. A build run from its build directory is not.
bool IsInstalledProgramDirectory(std::string_view directory) {
  std::error_code error;
  return std::filesystem::equivalent(HostPath(directory), KR_INSTALL_BINDIR, error);
}

}  // namespace

std::string RecentListFile(std::string_view program_path) {
  const std::string home = PathPart(3, program_path);
  const std::string file_name = ToCapitals(PathPart(4, program_path)) + ".CFG";
  if (!home.empty() && DirectoryWritable(home) && !IsInstalledProgramDirectory(home) &&
      !IsDatabaseConfiguration(home, file_name)) {
    return home + file_name;
  }
  std::string configuration = UserDirectory("XDG_CONFIG_HOME", ".config");
  if (!configuration.empty()) configuration += '/';
  if (configuration.empty() || IsDatabaseConfiguration(configuration, file_name)) return {};
  return configuration + file_name;
}

std::vector<std::string> ReadRecentDirectories(std::string_view list_file) {
  std::vector<std::string> recent;
  if (list_file.empty() || !FileExists(list_file)) return recent;
  for (const std::string& line : ReadTextLines(list_file, kLargestList)) {
    if (recent.size() == kMostRecentDirectories) break;
    // In capitals as typed texts are, unless only the letters as written reach the directory.
    std::string directory = ReachableName(line, true);
    // A GEDCOM file stands in the list as the file it is, not as a directory.
    if (!IsGedcomFileName(directory) && (directory.empty() || directory.back() != '\\')) {
      directory += '\\';
    }
    recent.push_back(std::move(directory));
  }
  return recent;
}

void MoveToFront(std::vector<std::string>& recent, const std::string& candidate) {
  // Each entry moves one place down until the candidate's old place is reached.
  std::string carry = candidate;
  for (std::string& entry : recent) {
    const bool was_candidate = entry == candidate;
    std::swap(entry, carry);
    if (was_candidate) return;
  }
  if (recent.size() < kMostRecentDirectories) recent.push_back(std::move(carry));
}

bool WriteRecentDirectories(std::string_view list_file, const std::vector<std::string>& recent) {
  if (list_file.empty()) return false;
  std::error_code ignored;
  std::filesystem::create_directories(HostPath(PathPart(3, list_file)), ignored);
  std::string text;
  for (const std::string& entry : recent) text += entry + "\r\n";
  return WriteTextFile(list_file, text);
}

}  // namespace kr
