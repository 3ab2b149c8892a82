#include "platform/paths.h"

#include <cstdlib>

namespace launcher::platform {

// Text is UTF-8: its multi-byte sequences never contain an ASCII byte.
bool isLeadByte(unsigned char /*byte*/) { return false; }

std::string perUserBaseFolder() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  if (configHome != nullptr && configHome[0] != '\0') {
    return configHome;
  }
  const char* home = std::getenv("HOME");
  return home != nullptr && home[0] != '\0' ? std::string(home) + "/.config" : std::string();
}

}  // namespace launcher::platform
