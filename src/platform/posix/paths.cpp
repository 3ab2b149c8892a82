#include "platform/paths.h"

#include <cstdlib>

namespace launcher::platform {

// Text is UTF-8: its multi-byte sequences never contain an ASCII byte.
bool isLeadByte(unsigned char /*byte*/) { return false; }

// A relative $XDG_CONFIG_HOME is ignored, as the XDG folders are meant to
// be read (and as a relative $XDG_CACHE_HOME is): it would name another
// folder from every working directory.
const char* const kPerUserBaseVariables = "XDG_CONFIG_HOME or HOME";

std::string perUserBaseFolder() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  if (configHome != nullptr && configHome[0] == '/') {
    return configHome;
  }
  const char* home = std::getenv("HOME");
  return home != nullptr && home[0] != '\0' ? std::string(home) + "/.config" : std::string();
}

}  // namespace launcher::platform
