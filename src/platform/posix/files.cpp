#include "platform/files.h"

#include <sys/stat.h>

namespace launcher::platform {

bool fileExists(const std::string& path) {
  struct stat status {};
  return !path.empty() && stat(path.c_str(), &status) == 0;
}

bool sameFile(const std::string& first, const std::string& second) {
  struct stat a {};
  struct stat b {};
  return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

bool createDirectory(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

}  // namespace launcher::platform
