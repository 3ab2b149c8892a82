// The Windows path rules. They call no Windows function, so the unit tests'
// fake platform, which plays a Windows machine, compiles this same file and
// cannot drift from the real layer.
#include "platform/paths.h"
#include "platform/text.h"

namespace launcher::platform {

const char kDirSeparator = '\\';

bool isDirSeparator(char byte) { return byte == '\\' || byte == '/'; }

// The last "." of the whole path counts, so C:\My.Apps\tool gives C:\My.ini.
bool configFilePathFor(const std::string& modulePath, std::string& configPath) {
  const std::size_t dot = findLastSingleByte(modulePath, '.');
  if (dot == std::string::npos) {
    return false;
  }
  configPath = modulePath.substr(0, dot + 1) + "ini";
  return true;
}

std::string vmLibraryLocation(const std::string& vmKind) { return "bin\\" + vmKind + "\\jvm.dll"; }

std::string runtimeMarkerLocation() { return "bin\\java.dll"; }

// C:\App and \\server\share are absolute; \App depends on the current
// drive and C:App on that drive's current directory.
bool isAbsolutePath(const std::string& path) {
  const bool driveRoot = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  const bool share = path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
  return driveRoot || share;
}

// For an executable in a drive's root (C:\x.exe) the folder is the root
// itself: the bare drive "C:" would mean that drive's current directory.
bool parentFolder(const std::string& path, std::string& folder) {
  const std::size_t backslash = findLastSingleByte(path, '\\');
  if (backslash == std::string::npos || backslash == 0) {
    return false;
  }
  folder = path.substr(0, backslash);
  if (folder.size() == 2 && folder[1] == ':') {
    folder += '\\';
  }
  return true;
}

}  // namespace launcher::platform
