#include "report/memory_files.h"

#include <stdio.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/pc_text.h"

namespace kr {
namespace {

using Bytes = std::shared_ptr<std::string>;

// Names are those of a DOS directory: one file whatever the letter case.
std::string Key(std::string_view name) { return ToCapitals(name); }

std::map<std::string, Bytes>& Files() {
  static std::map<std::string, Bytes> files;
  return files;
}

struct Cursor {
  Bytes bytes;
  size_t at = 0;
};

ssize_t ReadBytes(void* cookie, char* buffer, size_t size) {
  Cursor& cursor = *static_cast<Cursor*>(cookie);
  const size_t got = std::min(size, cursor.bytes->size() - cursor.at);
  std::memcpy(buffer, cursor.bytes->data() + cursor.at, got);
  cursor.at += got;
  return static_cast<ssize_t>(got);
}

ssize_t WriteBytes(void* cookie, const char* buffer, size_t size) {
  static_cast<Cursor*>(cookie)->bytes->append(buffer, size);
  return static_cast<ssize_t>(size);
}

int CloseCursor(void* cookie) {
  delete static_cast<Cursor*>(cookie);
  return 0;
}

DosFile StreamOn(Bytes bytes, const char* mode) {
  cookie_io_functions_t functions{};
  functions.read = ReadBytes;
  functions.write = WriteBytes;
  functions.close = CloseCursor;
  auto* cursor = new Cursor{std::move(bytes), 0};
  FILE* stream = fopencookie(cursor, mode, functions);
  if (!stream) delete cursor;
  return DosFile(stream);
}

}  // namespace

DosFile CreateMemoryFile(std::string_view name) {
  Bytes bytes = std::make_shared<std::string>();
  Files()[Key(name)] = bytes;
  return StreamOn(std::move(bytes), "w");
}

DosFile OpenMemoryFile(std::string_view name) {
  const auto found = Files().find(Key(name));
  if (found == Files().end()) return nullptr;
  return StreamOn(found->second, "r");
}

bool DeleteMemoryFile(std::string_view name) { return Files().erase(Key(name)) != 0; }

bool RenameMemoryFile(std::string_view from, std::string_view to) {
  const auto found = Files().find(Key(from));
  if (found == Files().end()) return false;
  Bytes bytes = std::move(found->second);
  Files().erase(found);
  Files()[Key(to)] = std::move(bytes);
  return true;
}

void DeleteAllMemoryFiles() { Files().clear(); }

}  // namespace kr
