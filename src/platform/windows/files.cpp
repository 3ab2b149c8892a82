#include "platform/files.h"

#include <windows.h>

namespace launcher::platform {

// A directory search for the exact path: wildcards would turn it into a
// pattern that "finds" files of other names, so such a path never exists.
bool fileExists(const std::string& path) {
  if (path.empty() || path.size() >= MAX_PATH || path.find_first_of("*?") != std::string::npos) {
    return false;
  }
  WIN32_FIND_DATAA data;
  const HANDLE search = FindFirstFileA(path.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) {
    return false;
  }
  char fullPath[MAX_PATH];
  const bool resolved = GetFullPathNameA(path.c_str(), MAX_PATH, fullPath, nullptr) != 0;
  FindClose(search);
  return resolved;
}

bool createDirectory(const std::string& path) {
  return CreateDirectoryA(path.c_str(), nullptr) != FALSE;
}

}  // namespace launcher::platform
