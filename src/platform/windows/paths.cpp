#include "platform/paths.h"

#include <windows.h>

namespace launcher::platform {

bool isLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

// A value that does not fit MAX_PATH gives an empty base rather than a cut
// folder name that would point somewhere else.
std::string perUserBaseFolder() {
  char buffer[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA("APPDATA", buffer, MAX_PATH);
  return length == 0 || length >= MAX_PATH ? std::string() : std::string(buffer, length);
}

}  // namespace launcher::platform
