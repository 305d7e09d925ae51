#pragma once
// Whole database files held in memory, so that a scan of every individual does not open
// INDIV2.DAT once per RIN. The results are those of reading the file: a file is looked at
// again (its device, inode, size and modification time) whenever the caller asks, whenever
// another directory is asked for, and otherwise at most about once a second, and reloaded when
// it changed.
#include <cstdint>
#include <span>
#include <string_view>

namespace kr {

// The bytes of directory + file_name, empty when the file is missing or cannot be opened. Valid
// until the next call.
std::span<const uint8_t> DatabaseFileBytes(std::string_view directory, std::string_view file_name);
// Looks again at every file of directory that is held, now.
void RecheckDatabaseFiles(std::string_view directory);

}  // namespace kr
