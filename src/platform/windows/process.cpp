#include "platform/process.h"

#include <windows.h>

#include "platform/command_line.h"
#include "platform/windows/wide_text.h"

namespace launcher::platform {

// Asked in UTF-16 with room to grow: the ANSI call cuts at MAX_PATH bytes,
// which a folder named in UTF-8 reaches long before MAX_PATH characters.
bool modulePath(std::string& path, SystemError& error) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      error.code = static_cast<int>(GetLastError());
      return false;
    }
    if (length < buffer.size()) {
      buffer.resize(length);
      path = fromWide(buffer);
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::vector<std::string> commandLineArguments() {
  std::string program;
  SystemError ignored;
  modulePath(program, ignored);
  return splitCommandLine(GetCommandLineA(), program);
}

void useSystemLocale() { SetThreadLocale(GetSystemDefaultLCID()); }

bool isNtPlatform() {
  // GetVersionExA is deprecated but still answers; the platform id is all
  // that is asked of it.
  OSVERSIONINFOEXA info{};
  info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
  auto* plain = reinterpret_cast<OSVERSIONINFOA*>(&info);
  if (!GetVersionExA(plain)) {
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    if (!GetVersionExA(plain)) {
      return false;
    }
  }
  return info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

bool setCurrentDirectory(const std::string& folder) {
  return SetCurrentDirectoryA(folder.c_str()) != FALSE;
}

std::string currentDirectory() {
  const DWORD needed = GetCurrentDirectoryA(0, nullptr);
  if (needed == 0) {
    return {};
  }
  std::string folder(needed, '\0');
  const DWORD length = GetCurrentDirectoryA(needed, folder.data());
  folder.resize(length < needed ? length : 0);
  return folder;
}

std::uint32_t currentProcessId() { return GetCurrentProcessId(); }

}  // namespace launcher::platform
