// The process environment and the option list handed to the VM.
#pragma once

#include <string>

namespace launcher {

struct LauncherContext;

// Publishes the chosen runtime in QV_JVM_PATH and QV_JVM_HOME, puts the
// library-path option first when a Library Path is configured, and puts the
// configured System Path before and the runtime's bin folder after the
// inherited program search path.
void prepareEnvironment(LauncherContext& context);

// Appends the class-path option and the configured VM parameters, and reads
// the output and error files. Without a class path it prints message 209
// and adds nothing.
void buildVmOptions(LauncherContext& context);

// Replaces %NAME% references by their values; unset names stay as written.
void expandEnvironment(std::string& text);

// `path` without its last `count` separator-delimited components.
std::string removeTrailingComponents(const std::string& path, int count);

}  // namespace launcher
