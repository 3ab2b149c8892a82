// The state of service mode. The service callbacks receive no argument of
// their own, so they reach it through the one process-wide pointer below.
#pragma once

#include <cstdint>
#include <string>

namespace launcher {

struct LauncherContext;

// The status last reported to the service manager, in the layout of the
// system's own record: seven 32-bit values.
struct ServiceStatus {
  std::uint32_t serviceType = 0;
  std::uint32_t currentState = 0;
  std::uint32_t controlsAccepted = 0;
  std::uint32_t win32ExitCode = 0;
  std::uint32_t serviceSpecificExitCode = 0;
  std::uint32_t checkPoint = 0;
  std::uint32_t waitHint = 0;
};

struct ServiceState {
  LauncherContext* context = nullptr;
  std::string serviceName;
  ServiceStatus status;
  std::uintptr_t statusHandle = 0;
};

// Set by main for the whole run; read only by the service callbacks.
extern ServiceState* serviceState;

}  // namespace launcher
