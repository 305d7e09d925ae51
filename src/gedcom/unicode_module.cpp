#include "gedcom/unicode_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <optional>
#include <system_error>

// Defined where a program links the Unicode functions in (the test programs); kinrel has none
// and loads the module.
extern "C" const kr::UnicodeFunctions* kr_unicode_functions() __attribute__((weak));

namespace kr {
namespace {

namespace fs = std::filesystem;

struct LoadedModule {
  const UnicodeFunctions* functions = nullptr;
  std::string problem;
};

std::optional<LoadedModule> g_loaded;

fs::path ModulePath(const fs::path& program) {
  const fs::path beside = program.parent_path() / KR_UNICODE_MODULE;
  std::error_code error;
  if (fs::exists(beside, error)) return beside;
  // The program's path has its links resolved, so ".." is taken as written.
  return (program.parent_path() / KR_UNICODE_MODULE_FROM_BINDIR / KR_UNICODE_MODULE)
      .lexically_normal();
}

// dlerror's reason names the module itself, except when a library the module needs is missing.
std::string ModuleError(const std::string& path) {
  const std::string reason = ::dlerror();
  return reason.starts_with(path) ? reason : path + ": " + reason;
}

LoadedModule Load() {
  if (kr_unicode_functions != nullptr) return {kr_unicode_functions(), {}};
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) {
    return {nullptr, "the program's own path cannot be read (/proc/self/exe: " + error.message() +
                         ")"};
  }
  const std::string path = ModulePath(program).string();
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return {nullptr, ModuleError(path)};
  using Entry = const UnicodeFunctions* (*)();
  const auto entry = reinterpret_cast<Entry>(::dlsym(module, "kr_unicode_functions"));
  if (entry == nullptr) {
    LoadedModule failed{nullptr, ModuleError(path)};
    ::dlclose(module);
    return failed;
  }
  // Kept loaded to the end: the functions may be called at any time.
  return {entry(), {}};
}

}  // namespace

const UnicodeFunctions* UnicodeModule() {
  if (!g_loaded) g_loaded = Load();
  return g_loaded->functions;
}

std::string UnicodeModuleProblem() { return g_loaded ? g_loaded->problem : std::string(); }

}  // namespace kr
