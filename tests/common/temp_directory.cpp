/*
 * Owns a uniquely named directory under the system's temporary path, from construction to
 * destruction.
 */
#include "common/temp_directory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kr::test {

TempDirectory::TempDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kinrel-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory");
  path_ = pattern;
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  // The error_code form does not throw on a failed removal, which would end the program inside a
  // destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDirectory::Read(const std::string& name) const {
  // A file that cannot be opened reads as empty text.
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void TempDirectory::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
}

bool TempDirectory::Exists(const std::string& name) const {
  return std::filesystem::exists(path_ + "/" + name);
}

}  // namespace kr::test
