#include "platform/profile.h"

#include "platform/posix/file_reader.h"
#include "platform/posix/ini_file.h"

namespace launcher::platform {

int readProfileString(const std::string& filePath, const std::string& section,
                      const std::string& key, std::string& value, int bufferSize) {
  std::string content;
  value = readFile(filePath, content) ? findIniValue(content, section, key) : std::string();
  const std::size_t room = bufferSize > 0 ? static_cast<std::size_t>(bufferSize - 1) : 0;
  if (value.size() > room) {
    value.resize(room);
  }
  return static_cast<int>(value.size());
}

bool writeProfileString(const std::string& filePath, const std::string& section,
                        const std::string& key, const std::string& value) {
  std::string content;
  readFile(filePath, content);
  return writeFile(filePath, withIniValue(content, section, key, value));
}

}  // namespace launcher::platform
