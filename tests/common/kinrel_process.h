#pragma once
// The kinrel program run as a script runs it: a real process, its exit status, what it prints
// on standard output and standard error, and what it leaves in the database directory.
#include <sys/types.h>

#include <string>
#include <vector>

#include "common/temp_directory.h"

namespace kr::test {

struct Finished {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

// The program (or a copy of it at program) started with standard output and standard error
// into the files "stdout" and "stderr" of dir, or into the paths given; standard input from
// stdin_path when given.
pid_t StartKinrel(const TempDirectory& dir, const std::vector<std::string>& args,
                  const std::string& stdout_path = {}, const std::string& stderr_path = {},
                  const std::string& stdin_path = {}, const std::string& program = KR_BINARY_PATH);
// Started as StartKinrel starts it, under a limit of the system (RLIMIT_FSIZE, RLIMIT_AS) set to
// value for the program alone.
pid_t StartLimitedKinrel(const TempDirectory& dir, const std::vector<std::string>& args,
                         int resource, unsigned long value);
// The exit status, or -1 (a failure of the test) when the program has not ended within a minute.
int WaitFor(pid_t pid);
// Started with the files of dir, waited for, and the files read back.
Finished RunKinrel(const TempDirectory& dir, const std::vector<std::string>& args,
                   const std::string& program = KR_BINARY_PATH);

size_t Count(const std::string& text, const std::string& part);
// The report files of a database directory that are still there, in any letter case.
std::vector<std::string> ReportFilesLeft(const std::string& host_directory);

}  // namespace kr::test
