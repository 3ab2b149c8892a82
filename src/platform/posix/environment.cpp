#include "platform/environment.h"

#include <cstdlib>

namespace launcher::platform {

std::string environmentValue(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace launcher::platform
