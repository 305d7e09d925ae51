#include "gedcom/unicode_module.h"

#include <optional>

#include "platform/trusted_module.h"

namespace kr {
namespace {

struct LoadedModule {
  const UnicodeFunctions* functions = nullptr;
  std::string problem;
};

std::optional<LoadedModule> g_loaded;

LoadedModule Load() {
  LoadedModule loaded;
  using Entry = const UnicodeFunctions* (*)();
  const Result<void*> entry = LoadTrustedModule(KR_UNICODE_MODULE, KR_UNICODE_MODULE_DIR,
                                                KR_BUILD_TREE, "kr_unicode_functions");
  if (entry) {
    loaded.functions = reinterpret_cast<Entry>(*entry.value)();
  } else {
    loaded.problem = entry.problem.Whole();
  }
  return loaded;
}

}  // namespace

const UnicodeFunctions* UnicodeModule() {
  if (!g_loaded) g_loaded = Load();
  return g_loaded->functions;
}

std::string UnconvertedTextsProblem() {
  if (!g_loaded || g_loaded->problem.empty()) return {};
  return "its texts cannot be converted without the Unicode module: " + g_loaded->problem;
}

}  // namespace kr
