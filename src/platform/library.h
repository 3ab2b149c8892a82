// Loading the runtime's VM library and finding its entry points.
#pragma once

#include <string>

#include "platform/system_error.h"

namespace launcher::platform {

// Loads a library for the life of the process. The current directory is
// never searched for it or its dependencies.
bool loadLibrary(const std::string& path, void*& handle, SystemError& error);

// The file name of a runtime's splash-screen library, which lies in the
// folder above the VM library's folder.
extern const char* const kSplashScreenLibrary;

// The address of an exported function, or null with `error` filled.
void* findSymbol(void* handle, const char* name, SystemError& error);

}  // namespace launcher::platform
