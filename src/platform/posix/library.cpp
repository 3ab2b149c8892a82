#include "platform/library.h"

#include <dlfcn.h>

#include <cerrno>

namespace launcher::platform {

bool loadLibrary(const std::string& path, void*& handle, LoadError& error) {
  errno = 0;
  // The VM library resolves its companions (libjava, libjsig) itself and
  // exports symbols that they bind to, hence the global namespace.
  handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (handle != nullptr) {
    return true;
  }
  error.code = errno;
  const char* detail = dlerror();
  error.detail = detail != nullptr ? detail : "";
  return false;
}

void* findSymbol(void* handle, const char* name, LoadError& error) {
  dlerror();
  errno = 0;
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) {
    error.code = errno;
    const char* detail = dlerror();
    error.detail = detail != nullptr ? detail : "";
  }
  return symbol;
}

}  // namespace launcher::platform
