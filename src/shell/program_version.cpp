/*
 * Builds the version text from two build macros, adding the commit only when non-empty.
 */
#include "shell/program_version.h"

#include "build_version.h"

namespace kr {

std::string ProgramVersion() {
  std::string text = std::string("kinrel ") + KR_VERSION;
  const std::string commit = KR_BUILD_COMMIT;
  if (!commit.empty()) text += " (commit " + commit + ")";
  return text;
}

}  // namespace kr
