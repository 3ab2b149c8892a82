#include "platform/profile.h"

#include <cstdio>
#include <fstream>

#include "platform/posix/ini_file.h"

namespace launcher::platform {

namespace {

bool readWholeFile(const std::string& path, std::string& content) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return false;
  }
  content.clear();
  char chunk[65536];
  std::size_t length = 0;
  while ((length = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    content.append(chunk, length);
  }
  (void)std::fclose(file);
  return true;
}

}  // namespace

int readProfileString(const std::string& filePath, const std::string& section,
                      const std::string& key, std::string& value, int bufferSize) {
  std::string content;
  value = readWholeFile(filePath, content) ? findIniValue(content, section, key) : std::string();
  const std::size_t room = bufferSize > 0 ? static_cast<std::size_t>(bufferSize - 1) : 0;
  if (value.size() > room) {
    value.resize(room);
  }
  return static_cast<int>(value.size());
}

bool writeProfileString(const std::string& filePath, const std::string& section,
                        const std::string& key, const std::string& value) {
  std::string content;
  readWholeFile(filePath, content);
  const std::string updated = withIniValue(content, section, key, value);
  std::ofstream file(filePath, std::ios::binary | std::ios::trunc);
  file << updated;
  file.close();
  return static_cast<bool>(file);
}

}  // namespace launcher::platform
