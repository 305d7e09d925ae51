#include "report/report_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "report/memory_files.h"

namespace kr {

namespace {

// The directory whose report files are in memory, if any: one report runs at a time.
std::optional<std::string>& MemoryDirectory() {
  static std::optional<std::string> directory;
  return directory;
}

bool InMemory(std::string_view directory) {
  return MemoryDirectory() && *MemoryDirectory() == directory;
}

bool IsReportFileName(std::string_view file_name) {
  return std::any_of(kReportFileNames.begin(), kReportFileNames.end(), [&](std::string_view own) {
    return std::equal(file_name.begin(), file_name.end(), own.begin(), own.end(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
  });
}

// Every spelling of the names in the directory, from one look at it; none when it cannot be
// listed.
std::optional<std::vector<std::string>> ReportFilesPresent(std::string_view directory) {
  std::error_code error;
  std::vector<std::string> present;
  for (std::filesystem::directory_iterator it(HostPath(directory), error), end;
       !error && it != end; it.increment(error)) {
    std::string file_name = it->path().filename().string();
    if (IsReportFileName(file_name)) present.push_back(std::move(file_name));
  }
  if (error) return std::nullopt;
  return present;
}

}  // namespace

ReportFilesInMemory::ReportFilesInMemory(std::string_view directory) {
  DeleteAllMemoryFiles();
  MemoryDirectory() = std::string(directory);
}

ReportFilesInMemory::~ReportFilesInMemory() {
  DeleteAllMemoryFiles();
  MemoryDirectory().reset();
}

DosFile CreateOwnFile(std::string_view directory, std::string_view name) {
  return InMemory(directory) ? CreateMemoryFile(name) : CreateFileInDirectory(directory, name);
}

DosFile OpenOwnFile(std::string_view directory, std::string_view name) {
  return InMemory(directory) ? OpenMemoryFile(name) : OpenFileInDirectory(directory, name);
}

bool DeleteOwnFile(std::string_view directory, std::string_view name) {
  return InMemory(directory) ? DeleteMemoryFile(name) : DeleteFileInDirectory(directory, name);
}

bool RenameOwnFile(std::string_view directory, std::string_view from, std::string_view to) {
  return InMemory(directory) ? RenameMemoryFile(from, to) : RenameInDirectory(directory, from, to);
}

bool DeleteReportFiles(std::string_view directory) {
  if (InMemory(directory)) {
    DeleteAllMemoryFiles();
    return true;
  }
  // KR.IDX and kr.idx copied from different disks are both the index, so every spelling goes;
  // one left over would be appended to or read. A link goes too, whether or not it leads
  // anywhere. The directory is looked at once for all of them, not once per name and spelling.
  if (std::optional<std::vector<std::string>> present = ReportFilesPresent(directory)) {
    bool all_gone = true;
    for (const std::string& entry : *present) {
      if (DeleteFileInDirectory(directory, entry)) continue;
      const std::string host_path = HostPath(std::string(directory) + entry);
      if (HostIsFile(host_path) || HostIsDanglingLink(host_path)) all_gone = false;
    }
    return all_gone;
  }
  // A directory that cannot be listed may still let its names be reached one by one.
  bool all_gone = true;
  for (std::string_view name : kReportFileNames) {
    while (DeleteFileInDirectory(directory, name)) {
    }
    const std::string host_path = HostPath(std::string(directory) + std::string(name));
    if (HostIsFile(host_path) || HostIsDanglingLink(host_path)) all_gone = false;
  }
  return all_gone;
}

bool IsInDirectory(std::string_view name, std::string_view directory) {
  namespace fs = std::filesystem;
  const fs::path parent = fs::path(HostPath(name)).parent_path();
  std::error_code error;
  return fs::equivalent(parent.empty() ? fs::path(".") : parent, HostPath(directory), error) &&
         !error;
}

DosFile OpenReportFile(std::string_view name, std::string_view directory, bool replace) {
  if (IsInDirectory(name, directory)) {
    const std::string file_name = std::filesystem::path(HostPath(name)).filename().string();
    return replace ? CreateFileInDirectory(directory, file_name)
                   : AppendFileInDirectory(directory, file_name);
  }
  return OpenDosFile(name, replace ? FileOp::Create : FileOp::Append);
}

bool IsReportFileOf(std::string_view name, std::string_view directory) {
  if (!IsInDirectory(name, directory)) return false;
  return IsReportFileName(std::filesystem::path(HostPath(name)).filename().string());
}

}  // namespace kr
