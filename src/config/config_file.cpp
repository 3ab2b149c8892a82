#include "config/config_file.h"

#include "core/launcher_context.h"
#include "core/messages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace launcher {

namespace {

std::string withoutFolderNameCharacters(const std::string& name) {
  std::string clean;
  for (const char c : name) {
    if (std::string("\\?\"|><:/*").find(c) == std::string::npos) {
      clean += c;
    }
  }
  return clean;
}

std::string perUserFileName(const std::string& modulePath) {
  const std::size_t separator = platform::findLastSingleByte(modulePath, platform::kDirSeparator);
  std::string name = separator == std::string::npos ? modulePath : modulePath.substr(separator + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) {
    name.erase(dot);
  }
  return name + ".ini";
}

// Creates `folder` and those of its parents that are missing, outermost
// first. A fresh account may have no per-user base folder yet (Linux's
// ~/.config is made by the first program that writes there).
void createMissingFolders(const std::string& folder) {
  if (folder.empty() || platform::fileExists(folder)) {
    return;
  }
  const std::size_t separator = platform::findLastSingleByte(folder, platform::kDirSeparator);
  if (separator != std::string::npos && separator > 0) {
    createMissingFolders(folder.substr(0, separator));
  }
  platform::createDirectory(folder);
}

}  // namespace

bool getModulePath(std::string& path) {
  int errorCode = 0;
  if (platform::modulePath(path, errorCode)) {
    return true;
  }
  printSystemError(MessageId::ModulePathFailed, errorCode, {});
  return false;
}

bool getConfigFilePath(std::string& path) {
  std::string modulePath;
  return getModulePath(modulePath) && platform::configFilePathFor(modulePath, path);
}

std::string getPerUserConfigPath(const LauncherContext& context, bool createFolders) {
  std::string modulePath;
  if (!getModulePath(modulePath)) {
    return {};
  }
  const char separator = platform::kDirSeparator;
  const std::string base = platform::perUserBaseFolder();
  if (createFolders) {
    createMissingFolders(base);
  }
  std::string path = base + separator + withoutFolderNameCharacters(context.productName);
  if (createFolders) {
    platform::createDirectory(path);
  }
  path += separator + context.productCode;
  if (createFolders) {
    platform::createDirectory(path);
  }
  return path + separator + perUserFileName(modulePath);
}

bool isNtPlatform() { return platform::isNtPlatform(); }

std::string readSetting(const std::string& filePath, const std::string& section,
                        const std::string& key) {
  // A value that fills the buffer may have been cut, so read it again with
  // twice the room until it fits.
  int size = 256;
  std::string value;
  while (platform::readProfileString(filePath, section, key, value, size) == size - 1) {
    size *= 2;
  }
  return value;
}

std::string readSetting(const std::string& filePath, const ConfigKey& key) {
  return readSetting(filePath, key.section, key.name);
}

bool perUserConfigExists(const std::string& path) { return platform::fileExists(path); }

}  // namespace launcher
