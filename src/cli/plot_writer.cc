/*
 * Finds the plot module on disk, loads it and calls its writer through a function pointer. The
 * pointer and the reason for a failure are kept in statics, so loading is tried once in a run and
 * later plots reuse the result.
 */
#include "cli/plot_writer.h"

#include <dlfcn.h>

#include "base/program_folder.h"

namespace quenlark::cli {
namespace {

using ModuleWriter = void (*)(const Dispersion&, const std::string&, std::string&);

constexpr const char* kPlotModule = "quenlark-cli-plots.so";

// The module lies beside the executable in a build, and in the package's
// library folder once installed.
ModuleWriter LoadPlotModule(std::string& failure) {
  const std::filesystem::path folder = ExecutableFolder();
  for (const std::filesystem::path& path :
       {folder / kPlotModule, folder / QUENLARK_PLOT_MODULE_FROM_PROGRAM / kPlotModule}) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    // RTLD_NOW binds the module's functions at once, so an unresolved one is reported here and not
    // in the middle of painting.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      failure = dlerror();
      return nullptr;
    }
    if (auto write = reinterpret_cast<ModuleWriter>(dlsym(module, "QuenlarkWriteDispersionPlot"))) return write;
    failure = path.string() + " has no plot writer";
    return nullptr;
  }
  failure = std::string(kPlotModule) + " is not installed";
  return nullptr;
}

}  // namespace

Text WriteDispersionPlot(const Dispersion& dispersion, const std::string& path) {
  // Must be declared before the pointer, whose initializer fills it.
  static std::string failure;
  static const ModuleWriter write = LoadPlotModule(failure);
  if (write == nullptr)
    return T("This program cannot draw plots (") + DecodeUtf8(failure) + T("): ") + DecodeUtf8(path) +
           T(" not written.");
  std::string error;
  write(dispersion, path, error);
  return DecodeUtf8(error);
}

}  // namespace quenlark::cli
