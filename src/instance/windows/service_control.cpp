#include "instance/service_control.h"

#include <windows.h>

#include <string>
#include <vector>

#include "instance/service.h"
#include "instance/service_state.h"

namespace launcher::service_control {

namespace {

// The dispatcher calls these without an argument of the launcher's own;
// they find the service's state through the process-wide pointer.
void WINAPI serviceMainProcedure(DWORD argumentCount, LPSTR* arguments) {
  std::vector<std::string> startArguments;
  for (DWORD i = 0; i < argumentCount; ++i) {
    startArguments.emplace_back(arguments[i] != nullptr ? arguments[i] : "");
  }
  if (serviceState != nullptr) {
    runServiceMain(*serviceState, startArguments);
  }
}

void WINAPI controlHandler(DWORD control) {
  if (serviceState != nullptr) {
    handleServiceControl(*serviceState, control);
  }
}

}  // namespace

void runDispatcher(ServiceState& state) {
  SERVICE_TABLE_ENTRYA table[] = {{state.serviceName.data(), serviceMainProcedure},
                                  {nullptr, nullptr}};
  // Returns at once when the service control manager did not start this
  // process; the Java program then never runs.
  (void)StartServiceCtrlDispatcherA(table);
}

// Stops reach a Windows service as controls, never as console events the
// VM could take for its own.
void vmCreated(ServiceState& /*state*/) {}

bool registerControlHandler(ServiceState& state) {
  const SERVICE_STATUS_HANDLE handle =
      RegisterServiceCtrlHandlerA(state.serviceName.c_str(), controlHandler);
  state.statusHandle = reinterpret_cast<std::uintptr_t>(handle);
  return handle != nullptr;
}

bool reportStatus(const ServiceState& state) {
  SERVICE_STATUS status;
  status.dwServiceType = state.status.serviceType;
  status.dwCurrentState = state.status.currentState;
  status.dwControlsAccepted = state.status.controlsAccepted;
  status.dwWin32ExitCode = state.status.win32ExitCode;
  status.dwServiceSpecificExitCode = state.status.serviceSpecificExitCode;
  status.dwCheckPoint = state.status.checkPoint;
  status.dwWaitHint = state.status.waitHint;
  return SetServiceStatus(reinterpret_cast<SERVICE_STATUS_HANDLE>(state.statusHandle), &status) !=
         FALSE;
}

// The service's name is the event source. No message file is registered
// for it, so the event viewer shows the text itself beside a note that the
// description of the event id is missing.
void recordFailure(const ServiceState& state, const std::string& text) {
  constexpr DWORD kServiceFailureEvent = 1;
  const HANDLE source = RegisterEventSourceA(nullptr, state.serviceName.c_str());
  if (source == nullptr) {
    return;
  }
  const char* strings[] = {text.c_str()};
  (void)ReportEventA(source, EVENTLOG_ERROR_TYPE, 0, kServiceFailureEvent, nullptr, 1, 0, strings,
                     nullptr);
  DeregisterEventSource(source);
}

}  // namespace launcher::service_control
