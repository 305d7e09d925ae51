/*
 * Compares text byte for byte with a stored file, or rewrites that file and returns before the
 * comparison, so a regenerating run checks nothing.
 */
#include "common/golden_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kr::test {

void ExpectGoldenFile(const std::string& path, const std::string& actual) {
  const std::filesystem::path full = std::filesystem::path(KR_TEST_SOURCE_DIR) / path;
  if (const char* regenerate = std::getenv("KR_REGENERATE_GOLDEN"); regenerate && *regenerate) {
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << actual;
    return;
  }
  // Binary here and in the writing branch, so that line ends such as "\r\n" are neither translated
  // nor hidden from the comparison.
  std::ifstream in(full, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << full.string() << " is missing; run with KR_REGENERATE_GOLDEN=1 to write it";
    return;
  }
  std::ostringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "differs from the golden file " << full.string();
}

}  // namespace kr::test
