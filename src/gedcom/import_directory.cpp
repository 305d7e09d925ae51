#include "gedcom/import_directory.h"

#include <fmt/core.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "gedcom/gedcom_import.h"
#include "gedcom/import_report.h"
#include "platform/directory_lock.h"
#include "platform/dos_files.h"
#include "platform/host_files.h"
#include "platform/pc_text.h"
#include "platform/program_exit.h"

namespace kr {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kReportFile = "IMPORT.TXT";

// The PAF files of a directory in any letter case, as the program finds them.
std::vector<fs::path> PafFilesIn(const fs::path& directory) {
  std::vector<fs::path> found;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
    const std::string name = ToCapitals(entry.path().filename().string());
    for (std::string_view paf : kPafFileNames) {
      if (name == paf) found.push_back(entry.path());
    }
  }
  return found;
}

DirectoryImport Refused(std::string message) {
  return {DirectoryImport::Result::Refused, std::move(message), {}};
}

DirectoryImport Failed(std::string message) {
  return {DirectoryImport::Result::Failed, std::move(message), {}};
}

DirectoryImport Interrupted() { return {DirectoryImport::Result::Interrupted, "interrupted", {}}; }

std::string ErrorText(const std::error_code& error) { return error.message(); }

void SyncNames(const fs::path& directory) {
  if (const HostDirectory open(directory.string()); open.IsOpen()) SyncDirectory(open.fd());
}

// The names the import puts into the database directory.
std::vector<std::string_view> NewFileNames() {
  std::vector<std::string_view> names(kPafFileNames.begin(), kPafFileNames.end());
  names.push_back(kReportFile);
  return names;
}

// Waits while a report uses the directory, as another report would; false when the program is
// interrupted meanwhile. A directory that cannot be locked is used unlocked, as reports use it.
bool WaitForReports(DirectoryLock& lock, const std::function<void()>& waiting) {
  if (lock.TryLock() != DirectoryLock::Attempt::Busy) return true;
  if (waiting) waiting();
  while (lock.TryLock() == DirectoryLock::Attempt::Busy) {
    if (InterruptRequested()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// Where the old files wait while the new ones come in, removed with them afterwards. Not removed
// by the program's exit cleanups: in the middle of the swap it holds the only copy of the old
// database.
class AsideDirectory {
 public:
  explicit AsideDirectory(const fs::path& pattern) : path_(pattern.string()) {
    if (::mkdtemp(path_.data()) == nullptr) path_.clear();
  }
  ~AsideDirectory() {
    std::error_code ignored;
    if (!path_.empty() && !kept_) fs::remove_all(path_, ignored);
  }
  AsideDirectory(const AsideDirectory&) = delete;
  AsideDirectory& operator=(const AsideDirectory&) = delete;

  bool Made() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
};

// Renames, remembering each, so that a failure part of the way can take all of them back.
class Moves {
 public:
  bool Move(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    done_.emplace_back(from, to);
    return true;
  }
  // The last first; false when one could not be taken back.
  bool Undo() {
    bool all = true;
    for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
      all = ::rename(it->second.c_str(), it->first.c_str()) == 0 && all;
    }
    done_.clear();
    return all;
  }

 private:
  std::vector<std::pair<fs::path, fs::path>> done_;
};

struct Swap {
  bool interrupted = false;
  std::string problem;  // empty when the new files are in place
};

// Moves the new files of work into target in place of the old ones, under target's report lock:
// every spelling of the old PAF files and IMPORT.TXT goes aside into a directory of its own,
// then the new files come in; on any failure whatever moved goes back.
Swap SwapInto(const fs::path& work, const fs::path& target, const std::string& shown,
              const std::function<void()>& waiting) {
  DirectoryLock lock(target.string());
  if (!WaitForReports(lock, waiting)) return {true, {}};
  std::vector<fs::path> old_files = PafFilesIn(target);
  std::error_code error;
  if (fs::exists(target / kReportFile, error)) old_files.push_back(target / kReportFile);
  AsideDirectory aside(target / ".import-old-XXXXXX");
  if (!aside.Made()) {
    return {false, fmt::format("{}: cannot write there ({})", shown, std::strerror(errno))};
  }
  Moves moves;
  const auto fail = [&](const std::string& what) {
    std::string problem = fmt::format("{}: cannot {} ({})", shown, what, std::strerror(errno));
    if (!moves.Undo()) {
      // What could not be put back is all there is of the old database now.
      aside.Keep();
      problem += "; the old files are kept in " + aside.Path();
    }
    SyncNames(target);
    return Swap{false, problem};
  };
  for (const fs::path& old : old_files) {
    if (!moves.Move(old, fs::path(aside.Path()) / old.filename())) {
      return fail("move " + old.filename().string() + " aside");
    }
  }
  for (std::string_view name : NewFileNames()) {
    if (!moves.Move(work / name, target / name)) {
      return fail("put " + std::string(name) + " in place");
    }
  }
  SyncNames(target);
  return {};
}

// The import of the GEDCOM file's bytes, read already; gedcom_path names it in messages and in
// IMPORT.TXT.
DirectoryImport ImportBytes(std::string_view bytes, const std::string& gedcom_path,
                            const std::string& directory, bool force,
                            const std::function<void()>& waiting) {
  std::error_code error;
  const std::string shown = directory.empty() ? "." : directory;
  fs::path target = fs::absolute(shown, error).lexically_normal();
  if (!target.has_filename()) target = target.parent_path();
  const bool exists = fs::exists(target, error);
  if (exists && !fs::is_directory(target, error)) return Refused(shown + ": not a directory");
  if (exists) {
    const std::vector<fs::path> paf = PafFilesIn(target);
    if (!paf.empty() && !force) {
      return Refused(fmt::format("{}: holds a PAF database already ({}); give --force to replace "
                                 "its files",
                                 shown, paf.front().filename().string()));
    }
    std::vector<fs::path> replaced = paf;
    for (std::string_view name : kPafFileNames) replaced.push_back(target / name);
    replaced.push_back(target / kReportFile);
    for (const fs::path& file : replaced) {
      if (fs::equivalent(gedcom_path, file, error)) {
        return Refused(fmt::format("{}: the import would replace the GEDCOM file itself",
                                   gedcom_path));
      }
    }
  }

  const GedcomImport import = ReadGedcomImport(bytes);
  if (!import.failure.empty()) return Failed(gedcom_path + ": " + import.failure);
  if (!import.refusal.empty()) return Refused(gedcom_path + ": " + import.refusal);

  // A new directory is made whole beside its place and renamed into it; an existing one may be
  // a mount point, so its files are made inside it and swapped in.
  const fs::path parent = target.parent_path();
  if (!exists && !fs::create_directories(parent, error) && error) {
    return Failed(fmt::format("{}: cannot create it ({})", parent.string(), ErrorText(error)));
  }
  StagedDirectory work(exists ? (target / "import").string() : target.string());
  if (!work.IsMade()) {
    return Failed(fmt::format("{}: cannot write there ({})",
                              (exists ? target : parent).string(), std::strerror(errno)));
  }
  if (!WritePafRecords(work.Path(), import.records) ||
      !ReplaceHostFile((fs::path(work.Path()) / kReportFile).string(),
                       ImportReportText(import, gedcom_path, shown))
           .empty()) {
    if (InterruptRequested()) return Interrupted();
    return Failed(fmt::format("{}: cannot write the database files ({})", work.Path(),
                              std::strerror(errno)));
  }
  if (InterruptRequested()) return Interrupted();
  bool swap = exists;
  if (!exists) {
    if (const std::string why = work.Commit(); !why.empty()) {
      // Another import made the directory meanwhile: this one replaces its files as if it had
      // been there.
      swap = force && (errno == ENOTEMPTY || errno == EEXIST);
      if (!swap) {
        return Failed(fmt::format("{}: cannot put the database in place ({})", shown, why));
      }
    }
  }
  if (swap) {
    const Swap swapped = SwapInto(work.Path(), target, shown, waiting);
    if (swapped.interrupted) return Interrupted();
    if (!swapped.problem.empty()) return Failed(swapped.problem);
  }
  return {DirectoryImport::Result::Imported, {}, ImportSummary(import, gedcom_path, shown)};
}

}  // namespace

DirectoryImport ImportGedcomIntoDirectory(const std::string& gedcom_path,
                                          const std::string& directory, bool force,
                                          const std::function<void()>& waiting) {
  std::error_code error;
  if (fs::is_directory(gedcom_path, error)) return Refused(gedcom_path + ": a directory");
  std::ifstream in(gedcom_path, std::ios::binary);
  if (!in) return Refused(fmt::format("{}: cannot read it ({})", gedcom_path, std::strerror(errno)));
  // Read in one piece where the size is known; a pipe or device is read to its end.
  std::string bytes;
  if (const auto size = fs::file_size(gedcom_path, error); !error) bytes.reserve(size);
  for (char buffer[65536]; in.read(buffer, sizeof buffer) || in.gcount() > 0;) {
    bytes.append(buffer, static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) return Refused(gedcom_path + ": cannot be read to its end");
  return ImportBytes(bytes, gedcom_path, directory, force, waiting);
}

}  // namespace kr
