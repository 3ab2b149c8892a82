// Service mode: the launcher runs under the system's service manager.
#pragma once

namespace launcher {

struct LauncherContext;
struct ServiceState;

// Prepares service mode; false is fatal.
bool prepareService(LauncherContext& context, ServiceState& state);

// Hands the main thread to the service dispatcher; returns when the service
// has stopped.
int runServiceDispatcher(ServiceState& state);

}  // namespace launcher
