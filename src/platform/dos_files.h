#pragma once
// A DOS view of the host file system. Every open, create, delete, rename and existence test of
// the system goes through here, so DOS names ("C:\PAF\INDIV2.DAT", upper case, "\" separators)
// find host files of any letter case.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kr {

struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file) std::fclose(file);
  }
};
using DosFile = std::unique_ptr<std::FILE, FileCloser>;

enum class FileOp { OpenRead, Create, Append, Delete, Rename };

// The host path of a DOS name: "\" and "/" both separate; "X:" maps through the drive table
// (C: is the host root); each existing component is matched exactly, then case-insensitively
// (the first match in byte order). A component that does not exist keeps its spelling, so a new
// file is created as named. Empty when the name's drive is not mounted.
std::string HostPath(std::string_view dos_name);

// Mounts a host directory as a drive letter (C: is always the host root unless remounted).
void MountDrive(char letter, std::string host_directory);
bool DriveExists(char letter);

// Opening never writes to the PAF database files: create, append, delete and rename of
// INDIV2.DAT, MARR2.DAT or NAME2.DAT are refused whatever the directory.
DosFile OpenDosFile(std::string_view dos_name, FileOp op);
// Create for the program's own scratch files, whose earlier contents nobody keeps: an old plain
// file of the name is removed and a new one made instead of being cut to nothing. On ext4 a
// file cut to nothing, even an empty one, is written out when it is closed, and the blocks it
// then holds are discarded, waiting for the disk, when it goes; a new file that is gone again
// within the report never reaches the disk at all. The failure hook sees FileOp::Create.
DosFile CreateFreshDosFile(std::string_view dos_name);
bool DeleteDosFile(std::string_view dos_name);
// Replaces nothing: fails when the target exists.
bool RenameDosFile(std::string_view from, std::string_view to);
bool IsPafDatabaseFile(std::string_view dos_name);

bool HostIsDirectory(const std::string& host_path);
bool HostIsFile(const std::string& host_path);

// Tests make file operations fail: the hook sees the operation and the host path and returns
// true to refuse it. An empty hook removes it.
void SetFileFailureHook(std::function<bool(FileOp, const std::string&)> hook);

}  // namespace kr
