// Loading the runtime's VM library and finding its entry points.
#pragma once

#include <string>

namespace launcher::platform {

// Why a load or lookup failed: the system's error code, taken right after
// the failing call, and the loader's own words where the OS has them
// (dlerror on Linux; empty on Windows, whose code says it all).
struct LoadError {
  int code = 0;
  std::string detail;
};

// Loads a library for the life of the process. The current directory is
// never searched for it or its dependencies.
bool loadLibrary(const std::string& path, void*& handle, LoadError& error);

// The address of an exported function, or null with `error` filled.
void* findSymbol(void* handle, const char* name, LoadError& error);

}  // namespace launcher::platform
