#include "platform/environment.h"

#include <windows.h>

#include "platform/text.h"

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

// Windows documents 32 767 characters as the most a variable holds. Some
// implementations take longer values and hand them out broken (wine gives
// back question marks), so the launcher holds to the documented limit itself.
bool setEnvironmentVariable(const std::string& name, const std::string& value) {
  constexpr std::size_t kLongestValue = 32766;
  return value.size() <= kLongestValue &&
         SetEnvironmentVariableA(name.c_str(), value.c_str()) != FALSE;
}

bool vmReadsLibrarySearchVariable() { return false; }

void removeEnvironmentVariable(const std::string& name) {
  SetEnvironmentVariableA(name.c_str(), nullptr);
}

// ExpandEnvironmentStringsA takes texts of at most 32K characters: longer
// ones crash inside it or come back cut to their length modulo 64K. Such
// texts, and those whose expansion would be longer, are expanded by the
// launcher's own rules instead, which the platform tests hold to the
// system's on every case they share.
bool expandEnvironment(std::string& text) {
  constexpr DWORD kSystemLimit = 32767;
  const DWORD needed =
      text.size() < kSystemLimit ? ExpandEnvironmentStringsA(text.c_str(), nullptr, 0) : 0;
  if (needed == 0 || needed > kSystemLimit) {
    text = expandReferences(text, environmentVariable);
    return true;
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
