#include "platform/posix/file_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/owners.h"

namespace launcher::platform {

bool readFile(const std::string& path, std::string& content, std::size_t limit) {
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.isOpen()) {
    return false;
  }
  content.clear();
  char chunk[65536];
  while (content.size() < limit) {
    const std::size_t wanted = std::min(sizeof chunk, limit - content.size());
    const ssize_t length = read(file.get(), chunk, wanted);
    if (length < 0 && errno == EINTR) {
      continue;
    }
    if (length < 0) {
      return false;
    }
    if (length == 0) {
      break;
    }
    content.append(chunk, static_cast<std::size_t>(length));
  }
  return true;
}

bool writeFile(const std::string& path, const std::string& content) {
  const FileDescriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!file.isOpen()) {
    return false;
  }
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t length = write(file.get(), content.data() + written, content.size() - written);
    if (length < 0 && errno == EINTR) {
      continue;
    }
    if (length <= 0) {
      return false;
    }
    written += static_cast<std::size_t>(length);
  }
  return true;
}

}  // namespace launcher::platform
