#include "report/work_files.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace kr {
namespace {

bool IsSeparator(int c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

}  // namespace

WorkFileWriter CreateWorkFile(std::string_view directory, std::string_view name) {
  WorkFileWriter writer;
  writer.file = CreateFileInDirectory(directory, name);
  writer.failed = !writer.file;
  return writer;
}

void WriteWorkFileLine(WorkFileWriter& writer, int32_t rin) {
  if (writer.failed) return;
  char line[16];
  line[0] = ' ';
  char* end = std::to_chars(line + 1, line + sizeof line, rin).ptr;
  *end++ = ' ';
  *end++ = '\r';
  *end++ = '\n';
  const size_t length = static_cast<size_t>(end - line);
  if (fwrite_unlocked(line, 1, length, writer.file.get()) != length) writer.failed = true;
}

int CloseWorkFile(WorkFileWriter& writer) {
  if (writer.file && std::fclose(writer.file.release()) != 0) writer.failed = true;
  return writer.failed ? kWorkFileFailed : 0;
}

WorkFileReader OpenWorkFile(std::string_view directory, std::string_view name) {
  return {OpenFileInDirectory(directory, name)};
}

bool ReadWorkFileNumber(WorkFileReader& reader, int32_t& number) {
  std::FILE* file = reader.file.get();
  if (!file) return false;
  int c = getc_unlocked(file);
  for (;;) {
    while (IsSeparator(c)) c = getc_unlocked(file);
    if (c == EOF) return false;
    int64_t value = 0;
    bool is_number = true;
    for (; c != EOF && !IsSeparator(c); c = getc_unlocked(file)) {
      is_number = is_number && c >= '0' && c <= '9' && value <= INT32_MAX;
      if (is_number) value = value * 10 + (c - '0');
    }
    if (is_number && value <= INT32_MAX) {
      number = static_cast<int32_t>(value);
      return true;
    }
  }
}

std::optional<std::vector<int32_t>> ReadValidRins(std::string_view directory,
                                                  std::string_view name,
                                                  int32_t individual_count) {
  std::vector<int32_t> rins;
  WorkFileReader reader = OpenWorkFile(directory, name);
  if (!reader.file) return std::nullopt;
  int32_t rin = 0;
  while (ReadWorkFileNumber(reader, rin)) {
    if (rin >= 1 && rin <= individual_count) rins.push_back(rin);
  }
  return rins;
}

int WriteSingleRinWorkFile(std::string_view directory, std::string_view name, int32_t rin) {
  WorkFileWriter writer = CreateWorkFile(directory, name);
  WriteWorkFileLine(writer, rin);
  return CloseWorkFile(writer);
}

void DeleteWorkFile(std::string_view directory, std::string_view name) {
  DeleteFileInDirectory(directory, name);
}

int RenameWorkFile(std::string_view directory, std::string_view from, std::string_view to) {
  return RenameInDirectory(directory, from, to) ? 0 : kWorkFileFailed;
}

}  // namespace kr
