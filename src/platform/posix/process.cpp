#include "platform/process.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_reader.h"
#include "platform/posix/system_error_text.h"

namespace launcher::platform {

bool modulePath(std::string& path, SystemError& error) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) {
      error = systemError(errno);
      return false;
    }
    if (static_cast<std::size_t>(length) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(length));
      path = buffer;
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// The kernel hands the arguments over already split; /proc/self/cmdline
// holds them as given, so main needs no argv of its own.
std::vector<std::string> commandLineArguments() {
  std::string all;
  // The arguments of a process take at most what the kernel allows, and
  // far less than any limit here.
  readFile("/proc/self/cmdline", all, ~std::size_t{0});
  std::vector<std::string> arguments;
  std::size_t start = 0;
  while (start < all.size()) {
    const std::size_t end = all.find('\0', start);
    const std::size_t stop = end == std::string::npos ? all.size() : end;
    arguments.push_back(all.substr(start, stop - start));
    start = stop + 1;
  }
  if (!arguments.empty()) {
    arguments.erase(arguments.begin());
  }
  return arguments;
}

// The language is taken from the environment at each lookup.
void useSystemLocale() {}

bool isNtPlatform() { return true; }

bool setCurrentDirectory(const std::string& folder) { return chdir(folder.c_str()) == 0; }

std::string currentDirectory() {
  std::string buffer(256, '\0');
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) {
      return {};
    }
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

std::uint32_t currentProcessId() { return static_cast<std::uint32_t>(getpid()); }

}  // namespace launcher::platform
