#include "platform/library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/posix/system_error_text.h"

namespace launcher::platform {

const char* const kSplashScreenLibrary = "libsplashscreen.so";

bool loadLibrary(const std::string& path, void*& handle, SystemError& error) {
  // The loader opens a pipe and waits for a writer that never comes, and
  // takes a folder for a missing file: only a regular file is handed to it.
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    error = systemError(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    return false;
  }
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

void* findSymbol(void* handle, const char* name, SystemError& error) {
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
