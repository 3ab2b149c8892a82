#include "platform/environment.h"

#include <cstdlib>

#include "platform/text.h"

namespace launcher::platform {

const char* const kProgramSearchVariable = "PATH";
const char* const kLibrarySearchVariable = "LD_LIBRARY_PATH";
const char kPathListSeparator = ':';

bool environmentVariable(const std::string& name, std::string& value) {
  const char* found = std::getenv(name.c_str());
  if (found == nullptr) {
    return false;
  }
  value = found;
  return true;
}

bool setEnvironmentVariable(const std::string& name, const std::string& value) {
  return setenv(name.c_str(), value.c_str(), 1) == 0;
}

bool vmReadsLibrarySearchVariable() { return true; }

void removeEnvironmentVariable(const std::string& name) { unsetenv(name.c_str()); }

// One configuration file serves both platforms, so Linux expands %NAME% by
// the rules of the Windows function.
bool expandEnvironment(std::string& text) {
  text = expandReferences(text, environmentVariable);
  return true;
}

}  // namespace launcher::platform
