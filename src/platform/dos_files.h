#pragma once
// A DOS view of the host file system. Every open, create, delete, rename and existence test of
// the system goes through here, so DOS names ("C:\PAF\INDIV2.DAT", upper case, "\" separators)
// find host files of any letter case.
#include <array>
#include <cstdio>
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

enum class FileOp { OpenRead, Create, Append };

// The host path of a DOS name: "\" and "/" both separate; "X:" maps through the drive table
// (C: is the host root); each existing component is matched exactly, then case-insensitively
// (the first match in byte order). A component that does not exist keeps its spelling, so a new
// file is created as named. Empty when the name's drive is not mounted.
std::string HostPath(std::string_view dos_name);

// From now on, a name that is host_path, or starts with it and a separator, has that part taken
// as the host path it is, exactly: no letter case matched, "\" and "X:" in it no separators
// or drives. The rest of the name keeps the DOS rules. For paths given on the command line.
void TakeAsHostPath(std::string host_path);

// Mounts a host directory as a drive letter (C: is always the host root unless remounted).
void MountDrive(char letter, std::string host_directory);
bool DriveExists(char letter);

// The three files of a PAF database, in the order of the database's own numbering of them
// (individuals, marriages, names): the file layer guards them, the readers read them.
inline constexpr std::array<std::string_view, 3> kPafFileNames = {"INDIV2.DAT", "MARR2.DAT",
                                                                  "NAME2.DAT"};

// Opening never writes to the PAF database files: create, append, delete and rename of
// INDIV2.DAT, MARR2.DAT or NAME2.DAT are refused whatever the directory. Reading takes plain
// files only (never a named pipe or a device); create and append follow a link to a file that
// exists but refuse one that leads nowhere.
DosFile OpenDosFile(std::string_view dos_name, FileOp op);
// A file, or a link (which goes itself, whatever it leads to).
bool DeleteDosFile(std::string_view dos_name);
bool IsPafDatabaseFile(std::string_view dos_name);
// IsPafDatabaseFile, or the name leads to one of the three files of dos_directory under another
// name: through a symbolic link, or as a second hard link. A report written there would
// overwrite the database.
bool IsDatabaseFileOf(std::string_view dos_name, std::string_view dos_directory);

// Files the program keeps in a directory that others may write to (a database directory): each
// name is looked up as the DOS rules say, then reached relative to the directory's descriptor,
// never through a symbolic link, so a link planted under the name can neither send a write
// elsewhere nor have a file created at its target. name is a plain file name.
//
// A new file under name: whatever held the name (a file, a link, a second name of some other
// file) is removed first, and the file is made exclusively; a name planted again in between
// is removed again, a few times, before the create fails.
DosFile CreateFileInDirectory(std::string_view directory, std::string_view name);
// Appends to the file of that name, created when missing; refused when the name is a link or
// a file with other names too, which an append would write to.
DosFile AppendFileInDirectory(std::string_view directory, std::string_view name);
// A plain file of that name opened for reading; null for a link or anything else.
DosFile OpenFileInDirectory(std::string_view directory, std::string_view name);
// Removes what holds the name unless it is a directory; false when nothing was removed.
bool DeleteFileInDirectory(std::string_view directory, std::string_view name);
// Moves from onto to, replacing whatever held to (a link is replaced, never followed).
bool RenameInDirectory(std::string_view directory, std::string_view from, std::string_view to);
// While it lasts, the names in directory are known to the program: the names it lists at the
// start, and what the calls above make, rename and remove there since. The spelling of a name
// is then found without a look at the disk, and every call reaches the directory through one
// descriptor held meanwhile. Only for a directory nothing else changes meanwhile: a report
// holds its database directory's lock, and makes, renames and removes its work files there by
// the dozen. Nothing is held when the directory cannot be listed.
class DirectoryNamesHeld {
 public:
  explicit DirectoryNamesHeld(std::string_view directory);
  ~DirectoryNamesHeld();
  DirectoryNamesHeld(const DirectoryNamesHeld&) = delete;
  DirectoryNamesHeld& operator=(const DirectoryNamesHeld&) = delete;

 private:
  bool held_ = false;
};

// Writes text to a new file beside name and renames it over name, so the old file, or a file
// some link or second name led to, is never written in place; a failure leaves name as it was.
bool ReplaceFileInDirectory(std::string_view directory, std::string_view name,
                            std::string_view text);
// True when the name is a symbolic link whose target does not exist.
bool HostIsDanglingLink(const std::string& host_path);

// Whether files can be made in the directory, as the system judges this process (so root passes
// wherever the file system is not mounted read-only).
bool DirectoryWritable(std::string_view dos_directory);

bool HostIsDirectory(const std::string& host_path);
// A regular file (through links): not a directory, a named pipe, a device or a socket.
bool HostIsPlainFile(const std::string& host_path);
bool HostIsFile(const std::string& host_path);

}  // namespace kr
