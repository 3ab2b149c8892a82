// The Linux path rules; they call no system function.
#include "platform/paths.h"

namespace launcher::platform {

// Pure string rules for '/'-separated paths: config-file naming, library locations relative to a
// runtime home, and absolute and parent-folder tests.
const char kDirSeparator = '/';

bool isDirSeparator(char byte) { return byte == '/'; }

// tool gives tool.ini and tool.sh gives tool.ini, beside the executable.
bool configFilePathFor(const std::string& modulePath, std::string& configPath) {
  const std::size_t slash = modulePath.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = modulePath.rfind('.');
  // Only a dot after the last slash counts, so "/opt/a.b/tool" gives "/opt/a.b/tool.ini" and
  // ".hidden" gives ".hidden.ini".
  const std::size_t nameEnd = dot != std::string::npos && dot > nameStart ? dot : modulePath.size();
  configPath = modulePath.substr(0, nameEnd) + ".ini";
  return true;
}

std::string vmLibraryLocation(const std::string& vmKind) { return "lib/" + vmKind + "/libjvm.so"; }

std::string runtimeMarkerLocation() { return "lib/libjava.so"; }

bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

bool parentFolder(const std::string& path, std::string& folder) {
  const std::size_t slash = path.rfind('/');
  // A bare name has no parent; `folder` is left unchanged.
  if (slash == std::string::npos) {
    return false;
  }
  // "/tool" yields "/" rather than an empty folder.
  folder = slash == 0 ? "/" : path.substr(0, slash);
  return true;
}

}  // namespace launcher::platform
