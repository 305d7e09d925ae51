#include "shell/main_flow.h"

#include <cstdio>

namespace kr {

int RunInteractive(const std::string&) {
  std::fputs("kinrel: the menus are not built yet; see --help\n", stderr);
  return 2;
}

}  // namespace kr
