#include "opening/database_opening.h"

#include <fmt/core.h>
#include <sys/stat.h>

#include <array>
#include <cctype>
#include <optional>

#include "gedcom/gedcom_file_name.h"
#include "platform/dos_files.h"
#include "platform/pc_text.h"
#include "support/dos_services.h"

namespace kr {
namespace {

constexpr std::array<DatabaseFile, 3> kFilesInOrder = {
    DatabaseFile::Names, DatabaseFile::Individuals, DatabaseFile::Marriages};

bool OnAMountedDrive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         std::isalpha(static_cast<unsigned char>(name[0])) && DriveExists(name[0]);
}

// What was given without the "\" that a directory text ends with.
std::string WithoutFinalBackslash(std::string_view given) {
  std::string text(given);
  while (text.size() > 1 && text.back() == '\\') text.pop_back();
  return text;
}

// The host path of what was given when it exists as written; a name that opens with the
// letter of a mounted drive reaches that drive, as --drive promises, and is no host path.
std::optional<std::string> ExistingHostPath(std::string_view given) {
  if (given.empty() || OnAMountedDrive(given)) return std::nullopt;
  const std::string host = WithoutFinalBackslash(given);
  // A zero byte (a damaged recent list) would cut the path the system is asked about.
  struct stat info {};
  if (host.find('\0') != std::string::npos || ::stat(host.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return host;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string DirectoryText(std::string_view given, bool capitals) {
  std::string text = ReachableName(given.empty() ? std::string_view(".") : given, capitals);
  if (text.back() != '\\' && text.back() != '/') text += '\\';
  return text;
}

// The directory must hold all three files: without the other two every count would read as 0
// and every RIN would be refused with no word of why; a named pipe or a device there would
// hold the program at its open or its first read.
void CheckDirectory(DatabaseOpening& opening) {
  const std::string& directory = opening.directory;
  if (DirExists(directory) == 0) {
    const std::string host = HostPath(WithoutFinalBackslash(directory));
    opening.problem = !host.empty() && HostIsFile(host) ? OpeningProblem::NotADirectory
                                                        : OpeningProblem::NoSuchDirectory;
    return;
  }
  for (DatabaseFile file : kFilesInOrder) {
    if (FileExists(directory + std::string(FileNameOf(file))) == 0) {
      opening.problem = OpeningProblem::MissingFile;
      opening.file = FileNameOf(file);
      return;
    }
  }
  for (DatabaseFile file : kFilesInOrder) {
    if (!HostIsPlainFile(HostPath(directory + std::string(FileNameOf(file))))) {
      opening.problem = OpeningProblem::NotPlainFile;
      opening.file = FileNameOf(file);
      return;
    }
  }
}

}  // namespace

std::string ReachableName(std::string_view given, bool capitals) {
  std::string text(given);
  if (const std::optional<std::string> host = ExistingHostPath(text)) {
    const std::string upper = ToCapitals(text);
    if (capitals && SameFile(HostPath(WithoutFinalBackslash(upper)), *host)) return upper;
    TakeAsHostPath(*host);
    return text;
  }
  return capitals ? ToCapitals(text) : text;
}

std::optional<std::string> GedcomFileNamed(std::string_view given) {
  const std::string name = WithoutFinalBackslash(given);
  if (!IsGedcomFileName(name)) return std::nullopt;
  if (const std::optional<std::string> host = ExistingHostPath(name)) {
    if (HostIsFile(*host)) return host;
    return std::nullopt;
  }
  const std::string host = HostPath(name);
  if (host.empty() || !HostIsFile(host)) return std::nullopt;
  return host;
}

DatabaseOpening OpenGivenDatabase(std::string_view given, bool capitals) {
  DatabaseOpening opening;
  opening.directory = DirectoryText(given, capitals);
  CheckDirectory(opening);
  if (opening.problem == OpeningProblem::None) opening.database = OpenDatabase(opening.directory);
  return opening;
}

std::string OpeningProblemText(const DatabaseOpening& opening, std::string_view shown) {
  switch (opening.problem) {
    case OpeningProblem::None:
      return {};
    case OpeningProblem::NoSuchDirectory:
      return fmt::format("{}: no such directory", shown);
    case OpeningProblem::NotADirectory:
      return fmt::format("{}: not a directory", shown);
    case OpeningProblem::MissingFile:
      return fmt::format("{}: the directory holds no {}; it is not a PAF 2.1 database", shown,
                         opening.file);
    case OpeningProblem::NotPlainFile:
      return fmt::format("{}: {} is not a plain file, so it is not read", shown, opening.file);
  }
  return {};
}

}  // namespace kr
