#include "platform/paths.h"

#include <cstdlib>

namespace launcher::platform {

const char kDirSeparator = '/';

// Text is UTF-8: its multi-byte sequences never contain an ASCII byte.
bool isLeadByte(unsigned char /*byte*/) { return false; }

// tool gives tool.ini and tool.sh gives tool.ini, beside the executable.
bool configFilePathFor(const std::string& modulePath, std::string& configPath) {
  const std::size_t slash = modulePath.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = modulePath.rfind('.');
  const std::size_t nameEnd = dot != std::string::npos && dot > nameStart ? dot : modulePath.size();
  configPath = modulePath.substr(0, nameEnd) + ".ini";
  return true;
}

std::string perUserBaseFolder() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  if (configHome != nullptr && configHome[0] != '\0') {
    return configHome;
  }
  const char* home = std::getenv("HOME");
  return home != nullptr && home[0] != '\0' ? std::string(home) + "/.config" : std::string();
}

std::string vmLibraryLocation(const std::string& vmKind) { return "lib/" + vmKind + "/libjvm.so"; }

std::string runtimeMarkerLocation() { return "lib/libjava.so"; }

bool parentFolder(const std::string& path, std::string& folder) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return false;
  }
  folder = slash == 0 ? "/" : path.substr(0, slash);
  return true;
}

}  // namespace launcher::platform
