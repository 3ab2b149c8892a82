/*
 * Replaces the service-control calls with one process-wide scripted ServiceManager that tests
 * reset by assignment. Running the dispatcher and recording a failure are only noted, handler
 * registration can be refused, and every status report is stored before its result is decided.
 */
#include "fakes/fake_service_control.h"

#include "instance/service_control.h"

namespace launcher {

namespace fake {

ServiceManager& serviceManager() {
  static ServiceManager manager;
  return manager;
}

}  // namespace fake

namespace service_control {

void runDispatcher(ServiceState& /*state*/) { fake::serviceManager().dispatcherRan = true; }

void vmCreated(ServiceState& /*state*/) {}

bool registerControlHandler(ServiceState& state) {
  if (fake::serviceManager().refuseHandler) {
    return false;
  }
  state.statusHandle = 1;
  return true;
}

bool reportStatus(const ServiceState& state) {
  fake::ServiceManager& manager = fake::serviceManager();
  manager.reports.push_back(state.status);
  // The report is counted before the check, so failingReport 2 stores the second report and fails
  // it, while 0 never matches.
  return static_cast<int>(manager.reports.size()) != manager.failingReport;
}

void recordFailure(const ServiceState& /*state*/, const std::string& text) {
  fake::serviceManager().recordedFailures.push_back(text);
}

}  // namespace service_control
}  // namespace launcher
