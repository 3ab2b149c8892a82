#include "jvm/vm_options.h"

namespace launcher {

// Placeholders until VM hosting lands.
void prepareEnvironment(LauncherContext& /*context*/) {}

void buildVmOptions(LauncherContext& /*context*/) {}

}  // namespace launcher
