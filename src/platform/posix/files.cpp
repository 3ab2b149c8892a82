#include "platform/files.h"

#include <sys/stat.h>

namespace launcher::platform {

bool fileExists(const std::string& path) {
  struct stat status {};
  return !path.empty() && stat(path.c_str(), &status) == 0;
}

bool createDirectory(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

}  // namespace launcher::platform
