#include "gedcom/import_directory.h"

#include <fmt/core.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "gedcom/gedcom_import.h"
#include "gedcom/import_report.h"
#include "platform/host_files.h"
#include "platform/program_exit.h"

namespace kr {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 3> kPafFiles = {"NAME2.DAT", "INDIV2.DAT", "MARR2.DAT"};
constexpr std::string_view kReportFile = "IMPORT.TXT";

std::string Upper(std::string text) {
  for (char& c : text) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return text;
}

// The PAF files of a directory in any letter case, as the program finds them.
std::vector<fs::path> PafFilesIn(const fs::path& directory) {
  std::vector<fs::path> found;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
    const std::string name = Upper(entry.path().filename().string());
    for (std::string_view paf : kPafFiles) {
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

std::string ErrorText(const std::error_code& error) { return error.message(); }

}  // namespace

DirectoryImport ImportGedcomIntoDirectory(const std::string& gedcom_path,
                                          const std::string& directory, bool force) {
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
    for (std::string_view name : kPafFiles) replaced.push_back(target / name);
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
  // a mount point, so its files are made inside it and renamed one by one.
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
    if (InterruptRequested()) return {DirectoryImport::Result::Interrupted, "interrupted", {}};
    return Failed(fmt::format("{}: cannot write the database files ({})", work.Path(),
                              std::strerror(errno)));
  }
  if (InterruptRequested()) return {DirectoryImport::Result::Interrupted, "interrupted", {}};
  if (!exists) {
    if (const std::string why = work.Commit(); !why.empty()) {
      return Failed(fmt::format("{}: cannot put the database in place ({})", shown, why));
    }
  } else {
    const std::vector<fs::path> old_spellings = PafFilesIn(target);
    std::vector<std::string_view> names(kPafFiles.begin(), kPafFiles.end());
    names.push_back(kReportFile);
    for (std::string_view name : names) {
      fs::rename(fs::path(work.Path()) / name, target / name, error);
      if (error) {
        return Failed(fmt::format("{}: cannot put {} in place ({})", shown, name,
                                  ErrorText(error)));
      }
    }
    // An old file spelt in other letters would stand beside the new one.
    for (const fs::path& old : old_spellings) {
      const std::string name = old.filename().string();
      if (Upper(name) != name) fs::remove(old, error);
    }
    if (const HostDirectory renamed(target.string()); renamed.IsOpen()) SyncDirectory(renamed.fd());
  }
  return {DirectoryImport::Result::Imported, {}, ImportSummary(import, gedcom_path, shown)};
}

}  // namespace kr
