// What each OS supplies to service mode: the connection to its service
// manager. instance/windows/ implements it with the service control
// dispatcher, instance/posix/ with systemd's notification socket and the
// stop signals; unit tests link a scripted fake.
#pragma once

#include <string>

namespace launcher {

struct ServiceState;

namespace service_control {

// Connects the calling (main) thread to the service manager, which runs
// runServiceMain on a thread of its own and hands every control to
// handleServiceControl. Returns when the service has stopped, or at once
// when the process was not started by a service manager.
void runDispatcher(ServiceState& state);

// Called on the Java thread once the VM exists, before main runs. On Linux
// the stop signals are kept from the VM while it is created, so that they
// stay the dispatcher's; here they get their usual disposition back, which
// the program's own child processes inherit. Nothing to do on Windows.
void vmCreated(ServiceState& state);

// Registers the control handler and sets `statusHandle`; false when the
// service manager refuses, and then no status may be reported.
bool registerControlHandler(ServiceState& state);

// Reports `status` to the service manager; false when the report failed.
bool reportStatus(const ServiceState& state);

// Records a reason the service could not run where an administrator looks
// for it: the Application event log on Windows. (Under systemd the
// launcher's standard output already goes to the journal.)
void recordFailure(const ServiceState& state, const std::string& text);

}  // namespace service_control
}  // namespace launcher
