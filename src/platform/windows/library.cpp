#include "platform/library.h"

#include <windows.h>

#include "platform/paths.h"

namespace launcher::platform {

const char* const kSplashScreenLibrary = "splashscreen.dll";

bool loadLibrary(const std::string& path, void*& handle, SystemError& error) {
  // Take the current directory out of the DLL search before the runtime and
  // its dependencies are loaded: a jvm.dll dependency planted beside a
  // document the user opened must never be picked up. Any DLL directory
  // does that for the rest of the process. The library's own folder is
  // named rather than the empty text, which Windows documents for this but
  // wine takes as no directory at all, searching the current one again.
  // The runtime's bin folder stays reachable through Path, which the
  // launcher has set.
  std::string folder;
  SetDllDirectoryA(parentFolder(path, folder) ? folder.c_str() : "");
  const HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) {
    error.code = static_cast<int>(GetLastError());
    return false;
  }
  handle = module;
  return true;
}

void* findSymbol(void* handle, const char* name, SystemError& error) {
  const FARPROC symbol = GetProcAddress(static_cast<HMODULE>(handle), name);
  if (symbol == nullptr) {
    error.code = static_cast<int>(GetLastError());
    return nullptr;
  }
  return reinterpret_cast<void*>(symbol);
}

}  // namespace launcher::platform
