// The search through the runtimes registered on the machine.
#pragma once

#include <string>

namespace launcher {

struct LauncherContext;

// True and the home folder of the best registered runtime inside the
// configured window; false when none qualifies.
bool findRegistryRuntime(const LauncherContext& context, std::string& home);

}  // namespace launcher
