#pragma once
// Writing a whole file so that a failure never leaves half of it in place of what was there.
#include <string>
#include <string_view>

namespace kr {

// Writes bytes to a new file beside host_path and renames it over host_path, so host_path holds
// either its old contents or all of the new ones. A link at host_path is replaced, not followed.
// Returns empty on success, else why it failed (host_path is then as it was).
std::string ReplaceFileWith(const std::string& host_path, std::string_view bytes);

// True when host_path stands for a stream rather than a file: a device, a FIFO or a socket, or
// a descriptor of the process named through /dev or /proc (/dev/stdout, /dev/fd/3), even one the
// shell pointed at a file. A new file renamed over such a name would take the system's place
// (/dev/null, /dev/stdout) instead of reaching the stream.
bool NamesAStream(const std::string& host_path);

// Writes bytes into the stream host_path names, as a shell's redirection set it up; a pipe with
// no reader is refused at once instead of waiting for one. Returns empty on success, else why.
std::string WriteIntoStream(const std::string& host_path, std::string_view bytes);

}  // namespace kr
