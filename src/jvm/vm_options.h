// The process environment and the option list handed to the VM.
#pragma once

#include <string>

namespace launcher {

struct LauncherContext;

// Publishes the executable's folder in QV_LAUNCHER_HOME (without a trailing
// separator), so that configured texts, "JRE Path" among them, can name
// files beside the launcher whatever the current folder is.
void publishLauncherHome(const std::string& executablePath);

// Publishes the chosen runtime in QV_JVM_PATH and QV_JVM_HOME, composes the
// library path in `libraryPath` when a Library Path is configured (and puts
// the library-path option first where the VM takes the list from an option),
// and puts the configured System Path before and the runtime's bin folder
// after the inherited program search path.
void prepareEnvironment(LauncherContext& context);

// Appends the class-path option (the main jar first, folder wildcards
// expanded), the options of JDK_JAVA_OPTIONS and the configured VM
// parameters with the @files they name, and reads the output and error
// files. Without a class path and main jar it prints message 209 and adds
// nothing. False, after saying why, when options that were asked for
// cannot be read: the start must not go on without them.
bool buildVmOptions(LauncherContext& context);

// Replaces %NAME% references by their values; unset names stay as written.
void expandEnvironment(std::string& text);

// `path` without its last `count` separator-delimited components.
std::string removeTrailingComponents(const std::string& path, int count);

}  // namespace launcher
