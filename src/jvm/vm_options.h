// The process environment and the option list handed to the VM.
#pragma once

namespace launcher {

struct LauncherContext;

// Publishes the chosen runtime in the environment and may add the
// library-path option.
void prepareEnvironment(LauncherContext& context);

// Adds the class-path option and the configured VM parameters, and reads the
// output and error files.
void buildVmOptions(LauncherContext& context);

}  // namespace launcher
