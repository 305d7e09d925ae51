#pragma once
// File calls refused as a place the process may not write to or read would refuse them, for
// the tests that run as root, who may write everywhere. A test program that uses it defines the
// C library's open, openat, unlink, unlinkat, rename, renameat and faccessat, which pass each
// call on to the library's own; while a RefusedFileCalls lasts, each is put to its refusal first:
//   an open for reading          OpenRead of the file
//   an open with O_APPEND        Append
//   any other open for writing   Create (O_CREAT, O_TRUNC, or a write in place)
//   unlink, unlinkat             Delete
//   rename, renameat             Rename, of the new name
//   faccessat asking W_OK        Create of the path asked about (as a read-only file system
//                                answers root)
// with the whole host path (a name relative to a directory's descriptor or to the working
// directory joined to that directory's path). Opens of a directory or of a path alone
// (O_DIRECTORY, O_PATH) and removals of a directory are not put to it. A true answer fails the
// call with EACCES (EROFS for faccessat); the refusal may also change files at that moment, and
// its own file calls are not put to it. A second one in the scope of another stands in for it
// until it ends.
#include <functional>
#include <string>

namespace kr::test {

enum class FileCall { OpenRead, Create, Append, Delete, Rename };

class RefusedFileCalls {
 public:
  using Refusal = std::function<bool(FileCall call, const std::string& host_path)>;

  explicit RefusedFileCalls(Refusal refuse);
  ~RefusedFileCalls();
  RefusedFileCalls(const RefusedFileCalls&) = delete;
  RefusedFileCalls& operator=(const RefusedFileCalls&) = delete;

 private:
  Refusal refuse_;
  const Refusal* outer_;
};

}  // namespace kr::test
