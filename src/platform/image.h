// What a library file says about the processor it was built for.
#pragma once

#include <string>

namespace launcher::platform {

// True only when the file's image header names another processor (or word
// size) than the running launcher's: a 64-bit jvm.dll seen by the 32-bit
// launcher, or the reverse. A file that cannot be read or is no image of the
// OS's format gives false: loading it will say what is wrong.
bool builtForAnotherProcessor(const std::string& libraryPath);

}  // namespace launcher::platform
