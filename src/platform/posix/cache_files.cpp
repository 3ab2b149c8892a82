#include "platform/cache_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/posix/owners.h"

namespace launcher::platform {

FileStamp fileStamp(const std::string& path) {
  FileStamp stamp;
  struct stat status {};
  if (path.empty() || stat(path.c_str(), &status) != 0) {
    return stamp;
  }
  stamp.kind = S_ISREG(status.st_mode)   ? FileKind::Regular
               : S_ISDIR(status.st_mode) ? FileKind::Folder
                                         : FileKind::Other;
  stamp.size = static_cast<std::uint64_t>(status.st_size);
  stamp.modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 +
                   static_cast<std::int64_t>(status.st_mtim.tv_nsec);
  return stamp;
}

std::int64_t currentTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 +
         static_cast<std::int64_t>(now.tv_nsec);
}

// A relative $XDG_CACHE_HOME is ignored, as the XDG folders are meant to be
// read: it would name another folder from every working directory.
std::string cacheBaseFolder() {
  const char* cacheHome = std::getenv("XDG_CACHE_HOME");
  if (cacheHome != nullptr && cacheHome[0] == '/') {
    return cacheHome;
  }
  const char* home = std::getenv("HOME");
  return home != nullptr && home[0] != '\0' ? std::string(home) + "/.cache" : std::string();
}

bool createNewFile(const std::string& path) {
  const FileDescriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  return file.isOpen();
}

// rename(2) replaces the name in one step; a process that has the old file
// open or mapped keeps reading the old file.
bool replaceFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool removeFile(const std::string& path) { return unlink(path.c_str()) == 0; }

}  // namespace launcher::platform
