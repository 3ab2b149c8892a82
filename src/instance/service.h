// Service mode: the launcher runs under the system's service manager (the
// Windows service control manager, or systemd on Linux), reports the
// service running before the Java program starts, asks the program to end
// through its main class's static stop(), and counts the service stopped
// once main has returned.
//
// The portable part lives here: the status table, the order of the
// reports, and what the stop thread does. Each OS supplies the connection
// to its service manager (instance/service_control.h), which calls
// runServiceMain on the service's thread and handleServiceControl for
// every control that arrives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/settings.h"

namespace launcher {

struct ServiceProgram;
struct ServiceState;

// Service types, states, controls and error codes, in the values the
// Windows service control manager uses; the Linux side maps the states
// onto systemd's notifications.
namespace service {
constexpr std::uint32_t kWin32OwnProcess = 0x10;
constexpr std::uint32_t kStopped = 1;
constexpr std::uint32_t kStopPending = 3;
constexpr std::uint32_t kRunning = 4;
constexpr std::uint32_t kAcceptStop = 1;
constexpr std::uint32_t kAcceptShutdown = 4;
constexpr std::uint32_t kControlStop = 1;
constexpr std::uint32_t kControlInterrogate = 4;
constexpr std::uint32_t kControlShutdown = 5;
// How long the manager is told a stop may take, in milliseconds.
constexpr std::uint32_t kStopWaitHint = 3000;
// The exit code of a service that found no runtime: ERROR_FILE_NOT_FOUND.
constexpr std::uint32_t kNoRuntimeExitCode = 2;
// A run that failed (no runtime library, no VM, no main class) stops the
// service with ERROR_SERVICE_SPECIFIC_ERROR and this service-specific code.
constexpr std::uint32_t kServiceSpecificError = 1066;
constexpr std::uint32_t kRunFailedExitCode = 1;
}  // namespace service

// The preparation step: keeps the program and takes the executable's file
// name as the service name. False when the executable's path is not known.
bool prepareService(ServiceState& state, ServiceProgram program);

// The dispatcher step: hands the main thread to the service manager and
// returns once the service has stopped, or at once when no service manager
// started the process. 0, or -1 when the service reported a failure or the
// start found no runtime.
int runServiceDispatcher(ServiceState& state);

// In service mode no dialog can ask for a runtime: prints why the service
// cannot run and returns true, and the service then reports the failure to
// its manager as its stopped state. False outside service mode. `findings`
// (what the runtime search passed over) follows the text when given.
bool refuseMissingRuntimeInService(const Settings& settings, const std::string& findings = {});

// The service main procedure, on the thread the service manager gives the
// service: registers the control handler, reports the service running,
// appends the start arguments to the Java program's, runs the program and
// reports the service stopped once its main has returned (with an exit code
// when the run failed).
void runServiceMain(ServiceState& state, const std::vector<std::string>& startArguments);

// Tells the connection to the service manager that the VM exists, before
// main runs; nothing outside service mode.
void noteVmCreated(const Settings& settings);

// The control handler: a stop or shutdown reports a pending stop and starts
// a stop thread; any other control reports the status again.
void handleServiceControl(ServiceState& state, std::uint32_t control);

// The stop thread's procedure (its argument is the ServiceState): calls
// the main class's static stop() once main runs. Its exit code is 1.
int stopThreadMain(void* argument);

}  // namespace launcher
