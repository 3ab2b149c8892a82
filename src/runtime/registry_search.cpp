#include "runtime/registry_search.h"

namespace launcher {

// Placeholder until the registry search lands: nothing is registered.
bool findRegistryRuntime(const LauncherContext& /*context*/, std::string& /*home*/) {
  return false;
}

}  // namespace launcher
