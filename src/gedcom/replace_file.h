#pragma once
// Writing a whole file so that a failure never leaves half of it in place of what was there.
#include <string>
#include <string_view>

namespace kr {

// Writes bytes to a new file beside host_path and renames it over host_path, so host_path holds
// either its old contents or all of the new ones. A link at host_path is replaced, not followed.
// Returns empty on success, else why it failed (host_path is then as it was).
std::string ReplaceFileWith(const std::string& host_path, std::string_view bytes);

}  // namespace kr
