#include "instance/single_instance.h"

#include "core/launcher_context.h"

namespace launcher {

// Placeholders until single-instance mode lands: the mode stays off, which
// is also what a failed set-up of this optional feature leads to.
bool setUpSingleInstance(LauncherContext& context) {
  context.singleInstance = false;
  context.isFirstInstance = false;
  return true;
}

int waitForFirstInstance(LauncherContext& /*context*/) { return -1; }

void tearDownSingleInstance(LauncherContext& context) {
  context.listenerThread.join();
  context.mappingHandle.release();
  context.sharedBlock = nullptr;
}

}  // namespace launcher
