#include "platform/environment.h"

#include <windows.h>

namespace launcher::platform {

const char* const kProgramSearchVariable = "Path";
const char* const kLibrarySearchVariable = "Path";
const char kPathListSeparator = ';';

bool environmentVariable(const std::string& name, std::string& value) {
  SetLastError(ERROR_SUCCESS);
  const DWORD needed = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
  if (needed == 0) {
    value.clear();
    return GetLastError() != ERROR_ENVVAR_NOT_FOUND;
  }
  std::string buffer(needed, '\0');
  const DWORD length = GetEnvironmentVariableA(name.c_str(), buffer.data(), needed);
  buffer.resize(length < needed ? length : 0);
  value = buffer;
  return true;
}

void setEnvironmentVariable(const std::string& name, const std::string& value) {
  SetEnvironmentVariableA(name.c_str(), value.c_str());
}

bool expandEnvironment(std::string& text) {
  const DWORD needed = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
  if (needed == 0) {
    return false;
  }
  std::string buffer(needed, '\0');
  if (ExpandEnvironmentStringsA(text.c_str(), buffer.data(), needed) == 0) {
    return false;
  }
  // The expansion ends at its terminating zero; the size asked for may be
  // larger than what was written.
  buffer.resize(buffer.find('\0') == std::string::npos ? buffer.size() : buffer.find('\0'));
  text = buffer;
  return true;
}

}  // namespace launcher::platform
