#include "shell/recent_directories.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/dos_files.h"
#include "platform/pc_text.h"
#include "support/dos_services.h"

namespace kr {
namespace {

// Eight directory lines; anything past this is not ours and is not read.
constexpr size_t kLargestList = 64 * 1024;

bool DirectoryWritable(std::string_view directory) {
  const std::string host = HostPath(directory);
  return !host.empty() && HostIsDirectory(host) && ::access(host.c_str(), W_OK) == 0;
}

// With the program beside a database and named KINREL, the list would be that database's
// printer configuration, and each would overwrite the other.
bool IsDatabaseConfiguration(std::string_view directory, std::string_view file_name) {
  return ToCapitals(file_name) == "KINREL.CFG" &&
         FileExists(std::string(directory) + "NAME2.DAT");
}

std::string UserConfigurationDirectory() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/kinrel/";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/kinrel/";
  return {};
}

}  // namespace

std::string RecentListFile(std::string_view program_path) {
  const std::string home = PathPart(3, program_path);
  const std::string file_name = ToCapitals(PathPart(4, program_path)) + ".CFG";
  if (!home.empty() && DirectoryWritable(home) && !IsDatabaseConfiguration(home, file_name)) {
    return home + file_name;
  }
  const std::string configuration = UserConfigurationDirectory();
  if (configuration.empty() || IsDatabaseConfiguration(configuration, file_name)) return {};
  return configuration + file_name;
}

std::vector<std::string> ReadRecentDirectories(std::string_view list_file) {
  std::vector<std::string> recent;
  if (list_file.empty() || !FileExists(list_file)) return recent;
  DosFile file = OpenDosFile(list_file, FileOp::OpenRead);
  if (!file) return recent;
  std::string bytes(kLargestList, '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  size_t start = 0;
  while (start < bytes.size() && recent.size() < kMostRecentDirectories) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = ToCapitals(std::string_view(bytes).substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.back() != '\\') line += '\\';
    recent.push_back(std::move(line));
    start = end + 1;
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
  DosFile file = OpenDosFile(list_file, FileOp::Create);
  if (!file) return false;
  std::string text;
  for (const std::string& entry : recent) text += entry + "\r\n";
  const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  return std::fclose(file.release()) == 0 && written;
}

}  // namespace kr
