#include "report/report_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/pc_text.h"
#include "report/memory_files.h"

namespace kr {

namespace {

const StagedReportFile* g_staged = nullptr;
std::string g_staged_name;

// The plain file at name in the directory, appended to the new file; a link or anything but a
// plain file there is not read, and the new file starts empty.
bool CopyExisting(int directory_fd, const std::string& name, StagedFile& file) {
  const int fd = ::openat(directory_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ELOOP;
  struct stat status {};
  bool copied = ::fstat(fd, &status) == 0;
  if (copied && S_ISREG(status.st_mode)) {
    ::fchmod(file.fd(), status.st_mode & 07777);
    char buffer[65536];
    for (ssize_t got; copied && (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
      copied = got > 0 ? file.Write(std::string_view(buffer, static_cast<size_t>(got)))
                       : errno == EINTR;
    }
  }
  const int copy_errno = errno;
  ::close(fd);
  errno = copy_errno;
  return copied;
}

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
    return SameIgnoringCase(file_name, own);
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

bool ReportFilesInMemoryFor(std::string_view directory) { return InMemory(directory); }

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
  if (g_staged && g_staged->IsOpen() && name == g_staged_name) {
    const int fd = ::dup(g_staged->fd());
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "ab") : nullptr;
    if (!file && fd >= 0) ::close(fd);
    return DosFile(file);
  }
  if (IsInDirectory(name, directory)) {
    const std::string file_name = std::filesystem::path(HostPath(name)).filename().string();
    return replace ? CreateFileInDirectory(directory, file_name)
                   : AppendFileInDirectory(directory, file_name);
  }
  return OpenDosFile(name, replace ? FileOp::Create : FileOp::Append);
}

bool ReportFileIsStaged() { return g_staged != nullptr; }

StagedReportFile::StagedReportFile(std::string_view name, bool keep_contents) : name_(name) {
  const std::string host_path = HostPath(name);
  stream_ = NamesAStream(host_path);
  if (stream_) return;
  const std::filesystem::path path(host_path);
  const std::string parent = path.parent_path().string();
  directory_ = std::make_unique<HostDirectory>(parent.empty() ? "." : parent);
  if (!directory_->IsOpen()) return;
  const std::string file_name = path.filename().string();
  file_ = std::make_unique<StagedFile>(directory_->fd(), file_name);
  if (!file_->IsOpen()) return;
  if (keep_contents && !CopyExisting(directory_->fd(), file_name, *file_)) {
    const int copy_errno = errno;
    file_->Discard();
    errno = copy_errno;
    return;
  }
  // Kept past the rename, for the reports that add to the file in its place.
  fd_ = ::fcntl(file_->fd(), F_DUPFD_CLOEXEC, 0);
  if (fd_ < 0) {
    file_->Discard();
    return;
  }
  StartReport();
  // One at a time: the command line's run and a menu's report never overlap.
  g_staged = this;
  g_staged_name = name_;
}

StagedReportFile::~StagedReportFile() {
  if (g_staged == this) g_staged = nullptr;
  if (fd_ >= 0) ::close(fd_);
}

bool StagedReportFile::IsOpen() const { return stream_ || fd_ >= 0; }

off_t StagedReportFile::Size() const {
  struct stat status {};
  return fd_ >= 0 && ::fstat(fd_, &status) == 0 ? status.st_size : 0;
}

void StagedReportFile::StartReport() { report_start_ = Size(); }

bool StagedReportFile::ReportWrote() const { return Size() > report_start_; }

std::string StagedReportFile::KeepReport() {
  if (stream_ || fd_ < 0) return {};
  const off_t size = Size();
  if (in_place_) {
    if (size == kept_size_) return {};
    if (::fsync(fd_) != 0 && errno != EINVAL) return std::strerror(errno);
    kept_size_ = size;
    return {};
  }
  const std::string why = file_->Commit();
  if (why.empty()) {
    in_place_ = true;
    kept_size_ = size;
  } else {
    ::close(fd_);
    fd_ = -1;
  }
  return why;
}

bool StagedReportFile::DropReport() { return fd_ < 0 || ::ftruncate(fd_, report_start_) == 0; }

bool IsReportFileOf(std::string_view name, std::string_view directory) {
  if (!IsInDirectory(name, directory)) return false;
  return IsReportFileName(std::filesystem::path(HostPath(name)).filename().string());
}

}  // namespace kr
