#pragma once
// Files the program writes on the host, each put under its name only once it is whole: made
// exclusively under a name of its own beside the final one (so nothing planted at either name is
// written through), written, synced, renamed over the final name (a link there is replaced,
// never followed) and the directory synced, so that neither a failure nor a power cut leaves a
// short file under the final name. Until then the new file is removed again on every way out:
// its owner giving up, a signal or a fatal error through the exit cleanups.
#include <optional>
#include <string>
#include <string_view>

#include "platform/outcome.h"
#include "platform/program_exit.h"

namespace kr {

// A directory held open by its descriptor; names in it are then reached relative to it.
class HostDirectory {
 public:
  // Opens the directory itself; a symbolic link at the last component is refused when
  // follow_link is false.
  explicit HostDirectory(const std::string& host_path, bool follow_link = true);
  // Takes over a descriptor of a directory opened elsewhere.
  explicit HostDirectory(int fd) : fd_(fd) {}
  ~HostDirectory();
  HostDirectory(const HostDirectory&) = delete;
  HostDirectory& operator=(const HostDirectory&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// A new file that takes the place of name in a directory once Commit succeeds.
class StagedFile {
 public:
  // directory_fd is borrowed and must stay open while the file lasts.
  StagedFile(int directory_fd, std::string name);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // False when the new file could not be made; errno says why.
  bool IsOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // All of bytes, or false with errno set (EFBIG at the file size limit, ENOSPC, ...).
  bool Write(std::string_view bytes);
  // Puts the file in place: empty on success, else why, and the final name is as it was.
  std::string Commit();
  // Removes the new file; the final name is as it was.
  void Discard();

 private:
  int directory_fd_;
  std::string name_;
  std::string temporary_;
  int fd_ = -1;
  std::optional<ExitCleanup> removal_;
};

// The whole of bytes as the file of that name in the directory, or at host_path: empty on
// success, else why (the name then holds what it held).
std::string ReplaceFileAt(int directory_fd, const std::string& name, std::string_view bytes);
std::string ReplaceHostFile(const std::string& host_path, std::string_view bytes);

// A new directory beside host_path that takes its place whole once Commit succeeds: the files
// written into it (StagedFiles of its own) are synced by the writer, Commit syncs the directory, renames it to host_path
// (which must not exist) and syncs the parent. It is removed with everything in it unless it
// was committed, on every way out as a StagedFile is.
class StagedDirectory {
 public:
  explicit StagedDirectory(const std::string& host_path);
  ~StagedDirectory();
  StagedDirectory(const StagedDirectory&) = delete;
  StagedDirectory& operator=(const StagedDirectory&) = delete;

  bool IsMade() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  std::string Commit();

 private:
  std::string final_path_;
  std::string path_;
  std::optional<ExitCleanup> removal_;
};

// True when host_path stands for a stream rather than a file: a device, a FIFO or a socket, or
// a descriptor of the process named through /dev or /proc (/dev/stdout, /dev/fd/3), even one the
// shell pointed at a file. A new file renamed over such a name would take the system's place
// (/dev/null, /dev/stdout) instead of reaching the stream.
bool NamesAStream(const std::string& host_path);

// Writes bytes into the stream host_path names, as a shell's redirection set it up; a pipe with
// no reader is refused at once instead of waiting for one. Returns empty on success, else why.
std::string WriteIntoStream(const std::string& host_path, std::string_view bytes);

// All of bytes to the descriptor, or false with errno set; EINTR once a signal asked the
// program to end.
bool WriteAll(int fd, std::string_view bytes);

// Flushes the names of a directory to the disk; false with errno set when it could not.
bool SyncDirectory(int directory_fd);

// A directory of the user's own at path (the user's cache), opened without following a link at
// its name: others may write to the directory above it (an XDG_CACHE_HOME under /tmp), and a link
// planted there would send what is written into it wherever it points. Missing directories on
// the way are made private (0700), as the XDG rules ask, the directory itself too; one of
// another user is refused, one of the user's own made private through its descriptor. The
// descriptor, which the caller closes, or why not.
Result<int> OpenPrivateDirectory(const std::string& path);
// The directory open at fd made private (0700) when it is the user's own; false, and left as
// it is, when it belongs to another user.
bool MakeOwnDirectoryPrivate(int fd);

// The user's XDG base directory of one kind with "/kinrel" appended: the variable's value when
// it is an absolute path (a relative one is ignored, as the XDG rules say), else
// $HOME/below_home. Empty when neither gives an absolute path.
std::string UserDirectory(const char* variable, const char* below_home);
// The user's cache directory for the program (UserDirectory of XDG_CACHE_HOME, ~/.cache),
// opened as OpenPrivateDirectory opens it: its descriptor, which the caller closes, and its path.
struct UserCache {
  int fd = -1;
  std::string root;
};
Result<UserCache> OpenUserCache();

}  // namespace kr
