#include "platform/files.h"

#include <windows.h>

#include "platform/windows/owners.h"

namespace launcher::platform {

// A directory search for the exact path: wildcards would turn it into a
// pattern that "finds" files of other names, so such a path never exists.
bool fileExists(const std::string& path) {
  if (path.empty() || path.size() >= MAX_PATH || path.find_first_of("*?") != std::string::npos) {
    return false;
  }
  WIN32_FIND_DATAA data;
  const FindHandle search(path.c_str(), data);
  char fullPath[MAX_PATH];
  return search.isOpen() && GetFullPathNameA(path.c_str(), MAX_PATH, fullPath, nullptr) != 0;
}

namespace {

bool fileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  const KernelHandle file(CreateFileA(path.c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return file.isOpen() && GetFileInformationByHandle(file.get(), &info) != FALSE;
}

}  // namespace

bool sameFile(const std::string& first, const std::string& second) {
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  return fileIdentity(first, a) && fileIdentity(second, b) &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

bool createDirectory(const std::string& path) {
  return CreateDirectoryA(path.c_str(), nullptr) != FALSE;
}

}  // namespace launcher::platform
