#include "platform/paths.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace launcher::platform {

bool isLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

// A value that does not fit MAX_PATH characters gives an empty base rather
// than a cut folder name that would point somewhere else. The characters
// are counted in UTF-16, as the system counts them, not in bytes of UTF-8.
const char* const kPerUserBaseVariables = "APPDATA";

std::string perUserBaseFolder() {
  wchar_t buffer[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"APPDATA", buffer, MAX_PATH);
  return length == 0 || length >= MAX_PATH ? std::string()
                                           : fromWide(std::wstring_view(buffer, length));
}

}  // namespace launcher::platform
