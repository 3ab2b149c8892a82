#include "instance/service.h"

#include <utility>

#include "config/config_file.h"
#include "core/messages.h"
#include "core/service_state.h"
#include "instance/service_control.h"
#include "jvm/stop_call.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "start/launcher_context.h"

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
std::string missingRuntimeText(const LauncherContext& context) {
  return formatText(loadMessage(MessageId::ServiceNoRuntime), context.settings.configPath.c_str());
}

// The runtime search found nothing and no dialog could be shown: the
// service stops at once with an exit code that says so, which the service
// manager records.
void reportMissingRuntime(ServiceState& state) {
  service_control::recordFailure(state, missingRuntimeText(*state.context));
  changeStatus(state, [](ServiceStatus& status) {
    status = ServiceStatus{};
    status.serviceType = service::kWin32OwnProcess;
    status.currentState = service::kStopped;
    status.win32ExitCode = service::kNoRuntimeExitCode;
  });
}

}  // namespace

bool prepareService(LauncherContext& context, ServiceState& state) {
  state.context = &context;
  std::string modulePath;
  if (!getModulePath(modulePath)) {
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
  const platform::ScopedLock lock(state.statusLock);
  return state.status.win32ExitCode == 0 ? 0 : -1;
}

bool refuseMissingRuntimeInService(LauncherContext& context) {
  if (!context.serviceMode) {
    return false;
  }
  printError(missingRuntimeText(context));
  return true;
}

void runServiceMain(ServiceState& state, const std::vector<std::string>& startArguments) {
  if (state.context == nullptr || !service_control::registerControlHandler(state)) {
    return;
  }
  LauncherContext& context = *state.context;
  if (context.jvmLibraryPath.empty()) {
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
    context.javaVmAccess.close();
    return;
  }
  // The first start argument is the service's name as the manager knows it.
  context.arguments.insert(context.arguments.end(), startArguments.begin(), startArguments.end());
  const bool ranCleanly = context.run() == 0;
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

void noteVmCreated(const LauncherContext& context) {
  if (context.serviceMode && serviceState != nullptr) {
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
  if (state != nullptr && state->context != nullptr) {
    callStopMethod(*state->context);
  }
  return 1;
}

}  // namespace launcher
