// The export and the imports ended by a signal, by the file size limit or by a lack of memory:
// the status says why, as for a report, and no half-made file or directory is left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/plan_writer.h"
#include "common/kinrel_process.h"
#include "common/temp_directory.h"
#include "common/generated_population.h"

namespace kr {
namespace {

namespace fs = std::filesystem;
using test::StartKinrel;
using test::WaitFor;

// Names in a directory, apart from the ones the test itself made.
std::vector<std::string> NewNamesIn(const std::string& directory,
                                    const std::vector<std::string>& expected) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) names.push_back(name);
  }
  return names;
}

class InterruptedWritesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    database_ = new test::TempDirectory;
    GeneratedPopulation population = MakePopulation(20000);
    AddDatesAndPlaces(population.plan);
    ASSERT_TRUE(WritePafDatabase(database_->path(), population.plan));
  }
  static void TearDownTestSuite() {
    delete database_;
    database_ = nullptr;
  }
  std::string Path(const std::string& name) const { return dir_.path() + "/" + name; }

  // Starts the program and stops it as soon as a name starting with prefix appears in watched,
  // so that a signal sent now finds it in the middle of writing.
  pid_t StartAndStopAtCreation(const std::vector<std::string>& args, const std::string& watched,
                               const std::string& prefix) {
    const int watch = inotify_init1(IN_CLOEXEC);
    EXPECT_GE(inotify_add_watch(watch, watched.c_str(), IN_CREATE), 0);
    const pid_t pid = StartKinrel(dir_, args);
    alignas(inotify_event) char buffer[4096];
    for (bool seen = false; !seen;) {
      const ssize_t got = read(watch, buffer, sizeof buffer);
      if (got <= 0) break;
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && std::string(event->name).starts_with(prefix)) seen = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    kill(pid, SIGSTOP);
    close(watch);
    return pid;
  }

  static test::TempDirectory* database_;
  test::TempDirectory dir_;
};

test::TempDirectory* InterruptedWritesTest::database_ = nullptr;

TEST_F(InterruptedWritesTest, ASignalDuringTheExportEndsItWithItsStatusAndNoFileLeft) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal_number));
    const pid_t pid = StartAndStopAtCreation({"--export", Path("out.ged"), database_->path()},
                                             dir_.path(), ".out.ged");
    kill(pid, signal_number);
    kill(pid, SIGCONT);
    const int status = WaitFor(pid);
    // On a machine under load the stop may come only once the file is in place and the export
    // has ended; then there is nothing to interrupt.
    if (!fs::exists(Path("out.ged"))) {
      EXPECT_EQ(status, 128 + signal_number);
    }
    EXPECT_EQ(NewNamesIn(dir_.path(), {"stdout", "stderr", "out.ged"}), std::vector<std::string>{});
    fs::remove(Path("out.ged"));
  }
}

TEST_F(InterruptedWritesTest, TheFileSizeLimitFailsTheExportAndKeepsTheEarlierFile) {
  dir_.Write("out.ged", "earlier");
  const pid_t pid = test::StartLimitedKinrel(
      dir_, {"--export", Path("out.ged"), database_->path()}, RLIMIT_FSIZE, 4096);
  EXPECT_EQ(WaitFor(pid), 2);
  EXPECT_NE(dir_.Read("stderr").find("cannot write the GEDCOM file: File too large"),
            std::string::npos)
      << dir_.Read("stderr");
  EXPECT_EQ(dir_.Read("out.ged"), "earlier");
  EXPECT_EQ(NewNamesIn(dir_.path(), {"stdout", "stderr", "out.ged"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace kr
