#include "settings/text_file.h"

#include <cstdio>

#include "platform/dos_files.h"
#include "support/dos_services.h"

namespace kr {

std::vector<std::string> ReadTextLines(std::string_view file_name, size_t max_bytes) {
  std::vector<std::string> lines;
  DosFile file = OpenDosFile(file_name, FileOp::OpenRead);
  if (!file) return lines;
  std::string bytes(max_bytes, '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

bool WriteTextFile(std::string_view file_name, std::string_view text) {
  // A new file renamed into place: a link or a second name of another file at the name is
  // replaced, never written through, and a failure leaves the old list whole.
  return ReplaceFileInDirectory(PathPart(3, file_name), PathPart(6, file_name), text);
}

}  // namespace kr
