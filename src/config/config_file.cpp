#include "config/config_file.h"

#include "core/launcher_context.h"
#include "core/messages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace launcher {

std::string withoutFolderNameCharacters(const std::string& name) {
  std::string clean;
  for (const char c : name) {
    if (std::string("\\?\"|><:/*").find(c) == std::string::npos) {
      clean += c;
    }
  }
  return clean;
}

namespace {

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
  platform::SystemError error;
  if (platform::modulePath(path, error)) {
    return true;
  }
  printSystemError(MessageId::ModulePathFailed, error);
  return false;
}

bool getConfigFilePath(std::string& path) {
  std::string modulePath;
  return getModulePath(modulePath) && platform::configFilePathFor(modulePath, path);
}

std::string getPerUserConfigPath(const LauncherContext& context, bool createFolders) {
  std::string modulePath = context.settings.executablePath;
  if (modulePath.empty() && !getModulePath(modulePath)) {
    return {};
  }
  return perUserConfigPath(modulePath, context.productName, context.productCode, createFolders);
}

std::string perUserConfigPath(const std::string& executablePath, const std::string& productName,
                              const std::string& productCode, bool createFolders) {
  // Without a base folder the path would start at the root of the file
  // system (or of the current drive), where other users may write a
  // "JRE Path" that this user's launcher would then load: there is no
  // per-user file then.
  const std::string base = platform::perUserBaseFolder();
  if (base.empty()) {
    return {};
  }
  const char separator = platform::kDirSeparator;
  if (createFolders) {
    createMissingFolders(base);
  }
  std::string path = base + separator + withoutFolderNameCharacters(productName);
  if (createFolders) {
    platform::createDirectory(path);
  }
  path += separator + productCode;
  if (createFolders) {
    platform::createDirectory(path);
  }
  return path + separator + perUserFileName(executablePath);
}

bool isNtPlatform() { return platform::isNtPlatform(); }

namespace {

std::string readWhole(platform::ProfileFile& file, const std::string& section,
                      const std::string& key) {
  // A value that fills the buffer may have been cut, so read it again with
  // twice the room until it fits. The size stops doubling before it would
  // leave the range of the call's int; no configuration file holds a value
  // of a gigabyte.
  constexpr int kLargestBuffer = 1 << 30;
  int size = 256;
  std::string value;
  while (file.read(section, key, value, size) == size - 1 && size < kLargestBuffer) {
    size *= 2;
  }
  return value;
}

}  // namespace

std::string readSetting(const std::string& filePath, const std::string& section,
                        const std::string& key) {
  platform::ProfileFile file(filePath);
  return readWhole(file, section, key);
}

std::string readSetting(const std::string& filePath, const ConfigKey& key) {
  return readSetting(filePath, key.section, key.name);
}

std::string readSetting(platform::ProfileFile& file, const ConfigKey& key) {
  return readWhole(file, key.section, key.name);
}

bool perUserConfigExists(const std::string& path) {
  platform::SystemError ignored;
  return platform::probeFile(path, ignored) == platform::FileState::Readable;
}

bool checkConfigFile(const std::string& path) {
  platform::SystemError error;
  switch (platform::probeFile(path, error)) {
    case platform::FileState::NotRegular:
      printError(formatText(loadMessage(MessageId::ConfigNotRegular), path.c_str()));
      return false;
    case platform::FileState::Unreadable:
      printError(
          formatText(loadMessage(MessageId::ConfigUnreadable), path.c_str(), error.detail.c_str()));
      return false;
    case platform::FileState::Missing:
    case platform::FileState::Readable:
      break;
  }
  return true;
}

}  // namespace launcher
