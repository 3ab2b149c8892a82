// The runtime sources beside the configured folder: the private runtime next
// to the executable, and the choice of the VM library inside a runtime home.
#pragma once

#include <string>

#include "core/jvm_type.h"
#include "core/settings.h"
#include "runtime/runtime_choice.h"

namespace launcher {

// Tries the runtime sources in their order: the configured "JRE Path", the
// private runtime beside the executable, the registered runtimes. True when
// one of them yields a VM library, whose path goes to `chosen`.
bool searchRuntimeSources(const Settings& settings, const RuntimeWanted& wanted,
                          ChosenRuntime& chosen);

// True and `home` (ending in a separator) when the folder of the executable
// `executablePath`, or else its jre subfolder, holds a runtime.
bool findPrivateRuntime(const std::string& executablePath, std::string& home);

// The full path of the VM library below `home` that fits `jvmType`; empty
// when none fits. When one is found, `isServer` (if given) tells whether it
// is the server VM.
std::string chooseJvmLibrary(const std::string& home, JvmType jvmType, bool* isServer = nullptr);

}  // namespace launcher
