#pragma once
// Golden files: what the program is expected to write or show, kept as readable text beside the
// tests that use it (tests/<folder>/golden/).
#include <string>

namespace kr::test {

// Compares actual with the golden file at path, relative to tests/. A missing golden file fails.
// With KR_REGENERATE_GOLDEN set to anything but the empty text, the file is written from actual
// instead (its folder made when needed); read every changed file before committing it.
void ExpectGoldenFile(const std::string& path, const std::string& actual);

}  // namespace kr::test
