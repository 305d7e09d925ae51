#pragma once
// Whole database files held in memory, so that a scan of every individual does not open
// INDIV2.DAT once per RIN and every name shown does not open NAME2.DAT. The results are those of
// reading the file: a file is looked at again (its device, inode, size and modification time)
// after RecheckDatabaseFiles, whenever another directory is asked for, and otherwise at most
// about once a second, and reloaded when it changed.
#include <cstdint>
#include <span>
#include <string_view>

namespace kr {

enum class DatabaseFile { Individuals, Marriages, Names };

// "INDIV2.DAT", "MARR2.DAT", "NAME2.DAT".
std::string_view FileNameOf(DatabaseFile file);
// The bytes of the file in directory, empty when it is missing or cannot be opened. Valid until
// the next call.
std::span<const uint8_t> DatabaseFileBytes(std::string_view directory, DatabaseFile file);
// The next read of each file of directory looks at the file first, whatever its age.
void RecheckDatabaseFiles(std::string_view directory);

}  // namespace kr
