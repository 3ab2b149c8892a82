// The state of service mode. The service callbacks receive no argument of
// their own, so they reach it through the one process-wide pointer below.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sync.h"
#include "platform/thread.h"

namespace launcher {

class JavaVmAccess;

// The program a service runs, as the start sequence hands it over.
struct ServiceProgram {
  // The run step. It is given the service's start arguments, which go after
  // the program's own, and returns as the launcher's run step does.
  std::function<int(const std::vector<std::string>& startArguments)> run;
  // The stop thread calls the main class's stop() through these; both
  // outlive the service.
  JavaVmAccess* javaVmAccess = nullptr;
  const std::string* mainClass = nullptr;
  std::string executablePath;
  std::string configPath;
  // The runtime search found a VM library; without one the service stops
  // at once and says why.
  bool runtimeFound = false;
};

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
  ServiceProgram program;
  std::string serviceName;
  ServiceStatus status;
  std::uintptr_t statusHandle = 0;
  // The control handler and the service main procedure both change
  // `status`, each followed by a report; the lock keeps each change and its
  // report together, so the manager never hears an older state last.
  platform::Mutex statusLock;
  // One stop thread per stop control, guarded by `statusLock`. They are
  // waited for before the VM is destroyed, so none is still on its way to
  // the VM when the start's records go.
  std::vector<std::unique_ptr<platform::Thread>> stopThreads;
};

// Set by main for the whole run; read only by the service callbacks.
extern ServiceState* serviceState;

}  // namespace launcher
