// A scripted service manager for unit tests of service mode: it records
// every status the launcher reports and can refuse the handler or a chosen
// report.
//
//   fake::serviceManager() = {};
//   fake::serviceManager().failingReport = 2;   // the second report fails
#pragma once

#include <string>
#include <vector>

#include "instance/service_state.h"

namespace launcher::fake {

struct ServiceManager {
  bool refuseHandler = false;
  int failingReport = 0;  // 1-based number of the report that fails; 0: none
  bool dispatcherRan = false;
  std::vector<ServiceStatus> reports;
  std::vector<std::string> recordedFailures;
};

ServiceManager& serviceManager();

}  // namespace launcher::fake
