/*
 * Linux file queries made before files are read or listed: existence, identity, folder creation, a
 * probe that sorts a path into one of several states, and folder listing. Most go straight to
 * stat, open or a directory stream and report failure through their result or a SystemError.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/owners.h"
#include "platform/posix/system_error_text.h"
#include "platform/text.h"

namespace launcher::platform {

bool fileExists(const std::string& path) {
  struct stat status {};
  return !path.empty() && stat(path.c_str(), &status) == 0;
}

// Equal device and inode numbers mean one file, so hard links and symbolic links to it match too.
bool sameFile(const std::string& first, const std::string& second) {
  struct stat a {};
  struct stat b {};
  return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

// The umask takes bits away from 0777.
bool createDirectory(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

FileState probeFile(const std::string& path, SystemError& error, std::size_t limit) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    // Saved before lstat, which may overwrite errno.
    const int code = errno;
    // A link that leads nowhere is a file the user meant, not a missing one.
    struct stat link {};
    if (code == ENOENT && lstat(path.c_str(), &link) != 0) {
      return FileState::Missing;
    }
    error = systemError(code);
    return FileState::Unreadable;
  }
  if (!S_ISREG(status.st_mode)) {
    return FileState::NotRegular;
  }
  if (static_cast<std::size_t>(status.st_size) > limit) {
    return FileState::TooLarge;
  }
  // Opening only proves the file can be read; the descriptor closes at return.
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.isOpen()) {
    error = systemError(errno);
    return FileState::Unreadable;
  }
  return FileState::Readable;
}

bool listFolder(const std::string& folder, std::vector<std::string>& names) {
  DirectoryStream directory(folder.empty() ? "." : folder.c_str());
  if (!directory.isOpen()) {
    return false;
  }
  // Cleared only after opening succeeds, so a failed listing leaves `names` as it was.
  names.clear();
  while (const dirent* entry = directory.next()) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") {
      names.push_back(name);
    }
  }
  return true;
}

// File names are UTF-8 text to the Java side, whose decoder turns any
// other byte into a replacement character.
bool isValidText(const std::string& text) { return isValidUtf8(text); }

}  // namespace launcher::platform
