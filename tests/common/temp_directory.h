#pragma once
// A fresh host directory for one test, removed afterwards.
#include <string>

namespace kr::test {

class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  // Host path without a trailing "/".
  const std::string& path() const { return path_; }
  // The directory as the system's DOS form: the host path with a final "\".
  std::string dos() const { return path_ + "\\"; }
  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace kr::test
