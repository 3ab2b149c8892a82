#include "runtime/runtime_sources.h"

namespace launcher {

// Placeholder until runtime discovery lands: no private runtime, and no VM
// library is recognised in any home.
bool findPrivateRuntime(const LauncherContext& /*context*/, std::string& /*home*/) { return false; }

std::string chooseJvmLibrary(const std::string& /*home*/, JvmType /*jvmType*/) { return {}; }

}  // namespace launcher
