#include "instance/service.h"

namespace launcher {

// Placeholders until service mode lands: it is not available yet, so a start
// configured as a service fails.
bool prepareService(LauncherContext& /*context*/, ServiceState& /*state*/) { return false; }

int runServiceDispatcher(ServiceState& /*state*/) { return 0; }

}  // namespace launcher
