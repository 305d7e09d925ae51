#pragma once
// The one step from what the user gave for a database (a directory as the host names it, or a
// name of the DOS rules with its drive letter and "\") to an open database, for the menus'
// choice and for every command; a GEDCOM file given instead (GedcomFileNamed) is opened as the
// tree it is. What the user gave is the host's path when it exists as written; only a name that
// does not is read by the DOS rules, whose letter case then matches any spelling on the disk.
#include <optional>
#include <string>
#include <string_view>

#include "paf/paf_database.h"

namespace kr {

enum class OpeningProblem {
  None,
  NoSuchDirectory,
  NotADirectory,
  MissingFile,   // the directory lacks one of the three files
  NotPlainFile,  // one of them is a named pipe, a device, a directory
};

struct DatabaseOpening {
  OpeningProblem problem = OpeningProblem::None;
  std::string file;  // the file of a MissingFile or NotPlainFile: "NAME2.DAT", ...
  // The DOS directory text of the database, ending with "\": what was given, or for a GEDCOM
  // file opened in the menus the tree's own directory in the user's cache.
  std::string directory;
  // The host path of the GEDCOM file given; empty for a directory.
  std::string gedcom_file;
  PafDatabase database;  // open when there is no problem
};

// given as typed or given on the command line; an empty text is the current directory. For
// the menus, capitals says to write the directory text in capitals, as the recent list and the
// screens show it, wherever the capitals lead to the same directory.
DatabaseOpening OpenGivenDatabase(std::string_view given, bool capitals = false);

// The line standard error gets for a problem of the command line, shown being the database as
// the user gave it.
std::string OpeningProblemText(const DatabaseOpening& opening, std::string_view shown);

// The name by which the file layer reaches what was given: the text itself, its host path
// taken as the host's from now on when it exists as written. With capitals, in capitals
// wherever the capitals reach the same file or directory by the DOS rules, as the menus show
// their names; as written where they would reach another one.
std::string ReachableName(std::string_view given, bool capitals);

// The host path of the GEDCOM file (FILE.ged) that what was given names, when one exists: as
// written, else by the DOS rules.
std::optional<std::string> GedcomFileNamed(std::string_view given);

}  // namespace kr
