#include "instance/service.h"

#include <utility>

#include "core/messages.h"
#include "instance/service_control.h"
#include "instance/service_state.h"
#include "jvm/java_vm_access.h"
#include "jvm/stop_call.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace launcher {

namespace {

// The first row of the status table: running, before the Java program
// starts. There is no start-pending phase.
ServiceStatus runningStatus() {
  ServiceStatus status;
  status.serviceType = service::kWin32OwnProcess;
  status.currentState = service::kRunning;
  status.controlsAccepted = service::kAcceptStop | service::kAcceptShutdown;
  return status;
}

// Sets and reports one change of the status; false when the report failed.
// A service once reported stopped stays stopped: a control that comes
// later must not make the manager believe it is stopping again.
template <typename Change>
bool changeStatus(ServiceState& state, Change&& change) {
  const platform::ScopedLock lock(state.statusLock);
  if (state.status.currentState == service::kStopped) {
    return false;
  }
  std::forward<Change>(change)(state.status);
  return service_control::reportStatus(state);
}

void startStopThread(ServiceState& state) {
  auto thread = std::make_unique<platform::Thread>();
  if (thread->start(stopThreadMain, &state, 0)) {
    const platform::ScopedLock lock(state.statusLock);
    state.stopThreads.push_back(std::move(thread));
  }
}

// Why a service without a runtime does not run, and where to fix it.
std::string missingRuntimeText(const std::string& configPath) {
  return formatText(loadMessage(MessageId::ServiceNoRuntime), configPath.c_str());
}

// The runtime search found nothing and no dialog could be shown: the
// service stops at once with an exit code that says so, which the service
// manager records.
void reportMissingRuntime(ServiceState& state) {
  service_control::recordFailure(state, missingRuntimeText(state.program.configPath));
  changeStatus(state, [](ServiceStatus& status) {
    status = ServiceStatus{};
    status.serviceType = service::kWin32OwnProcess;
    status.currentState = service::kStopped;
    status.win32ExitCode = service::kNoRuntimeExitCode;
  });
}

}  // namespace

bool prepareService(ServiceState& state, ServiceProgram program) {
  state.program = std::move(program);
  const std::string& modulePath = state.program.executablePath;
  if (modulePath.empty()) {
    return false;
  }
  // The executable's own file name, whatever name the service was
  // installed under.
  const std::size_t separator = platform::findLastSingleByte(modulePath, platform::kDirSeparator);
  state.serviceName =
      separator == std::string::npos ? modulePath : modulePath.substr(separator + 1);
  return true;
}

int runServiceDispatcher(ServiceState& state) {
  service_control::runDispatcher(state);
  // A stop thread still at work finishes before the VM is destroyed.
  std::vector<std::unique_ptr<platform::Thread>> stopThreads;
  {
    const platform::ScopedLock lock(state.statusLock);
    stopThreads.swap(state.stopThreads);
  }
  for (const auto& thread : stopThreads) {
    thread->join();
  }
  // A start without a runtime has failed, also when no service manager
  // started it and the service never ran: the reason is printed, and the
  // exit code must not tell a script that called it that all went well.
  const platform::ScopedLock lock(state.statusLock);
  return state.status.win32ExitCode == 0 && state.program.runtimeFound ? 0 : -1;
}

bool refuseMissingRuntimeInService(const Settings& settings, const std::string& findings) {
  if (!settings.serviceMode) {
    return false;
  }
  if (findings.empty()) {
    printError(missingRuntimeText(settings.configPath));
  } else {
    printErrorWithReason(missingRuntimeText(settings.configPath), findings);
  }
  return true;
}

void runServiceMain(ServiceState& state, const std::vector<std::string>& startArguments) {
  const ServiceProgram& program = state.program;
  if (!program.run || !service_control::registerControlHandler(state)) {
    return;
  }
  if (!program.runtimeFound) {
    reportMissingRuntime(state);
    return;
  }
  // A stop that came first (a signal on Linux can) stays pending: the
  // program still runs, so that its stop() can be called.
  const bool reported = changeStatus(state, [](ServiceStatus& status) {
    if (status.currentState != service::kStopPending) {
      status = runningStatus();
    }
  });
  if (!reported) {
    // The program never runs: a stop thread that a later control starts
    // must not wait for it.
    program.javaVmAccess->close();
    return;
  }
  // The first start argument is the service's name as the manager knows it.
  const bool ranCleanly = program.run(startArguments) == 0;
  // A run that failed has printed why; the service manager is told as well,
  // so that it records the failure and may apply its recovery actions.
  changeStatus(state, [ranCleanly](ServiceStatus& status) {
    status.currentState = service::kStopped;
    if (!ranCleanly) {
      status.win32ExitCode = service::kServiceSpecificError;
      status.serviceSpecificExitCode = service::kRunFailedExitCode;
    }
  });
}

void noteVmCreated(const Settings& settings) {
  if (settings.serviceMode && serviceState != nullptr) {
    service_control::vmCreated(*serviceState);
  }
}

void handleServiceControl(ServiceState& state, std::uint32_t control) {
  if (control == service::kControlStop || control == service::kControlShutdown) {
    // The Windows manager sends a stopping service no further stop, but a
    // burst of signals on Linux is one stop control per signal: the
    // program's stop() is asked once, by the control that began the stop.
    // The stop is carried out whether or not the manager could be told of
    // it: one that no longer listens must not keep the program running
    // until it is killed.
    bool firstStop = false;
    changeStatus(state, [&firstStop](ServiceStatus& status) {
      firstStop = status.currentState != service::kStopPending;
      status.win32ExitCode = 0;
      status.currentState = service::kStopPending;
      status.checkPoint = 0;
      status.waitHint = service::kStopWaitHint;
    });
    if (firstStop) {
      startStopThread(state);
    }
    return;
  }
  const platform::ScopedLock lock(state.statusLock);
  service_control::reportStatus(state);
}

int stopThreadMain(void* argument) {
  const auto* state = static_cast<const ServiceState*>(argument);
  if (state != nullptr && state->program.javaVmAccess != nullptr) {
    callStopMethod(*state->program.javaVmAccess, *state->program.mainClass);
  }
  return 1;
}

}  // namespace launcher
