#include "config/config_file.h"

#include <vector>

#include "core/messages.h"
#include "core/trace.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace launcher {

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

// The product name as one folder name: without the characters no folder
// name may hold, separators among them, and never "." or "..", which would
// lead to the base folder or out of it. Such a name stands for no name, as
// an empty one does.
std::string folderName(const std::string& name) {
  std::string clean = platform::withoutFolderNameCharacters(name);
  return clean == "." || clean == ".." ? std::string() : clean;
}

// The folders "Product Code" names below the product name's folder, joined
// by `separator`. Older launchers used the code as read, subfolders
// included, and a "JRE Path" they remembered there must still be found, so
// either separator starts a subfolder and empty levels are dropped. A code
// that would lead out of the base folder (a "." or ".." level, a drive, a
// leading separator) or that holds a character no file name may hold
// stands for no code, as an empty one does; `refusal` then says why.
std::string codeFolders(const std::string& code, char separator, std::string& refusal) {
  refusal.clear();
  const std::vector<std::string> levels = platform::splitAtSeparators(code);
  const bool drive = code.size() >= 2 && code[1] == ':' &&
                     ((code[0] >= 'A' && code[0] <= 'Z') || (code[0] >= 'a' && code[0] <= 'z'));
  const bool root = levels.size() > 1 && levels.front().empty();
  std::string folders;
  for (const std::string& level : levels) {
    if (drive || root || level == "." || level == "..") {
      refusal = "leaves the per-user folder";
      return {};
    }
    if (platform::holdsForbiddenNameCharacter(level)) {
      refusal = "holds a character no folder name may hold";
      return {};
    }
    if (!level.empty()) {
      folders += (folders.empty() ? "" : std::string(1, separator)) + level;
    }
  }
  return folders;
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

std::string getPerUserConfigPath(const Settings& settings, bool createFolders) {
  std::string modulePath = settings.executablePath;
  if (modulePath.empty() && !getModulePath(modulePath)) {
    return {};
  }
  return perUserConfigPath(modulePath, settings.productName, settings.productCode, createFolders,
                           settings.traceDecisions);
}

std::string perUserConfigPath(const std::string& executablePath, const std::string& productName,
                              const std::string& productCode, bool createFolders,
                              bool traceDecisions) {
  // Without a base folder the path would start at the root of the file
  // system (or of the current drive), where other users may write a
  // "JRE Path" that this user's launcher would then load: there is no
  // per-user file then.
  const std::string base = platform::perUserBaseFolder();
  if (base.empty()) {
    return {};
  }
  const char separator = platform::kDirSeparator;
  std::string refusal;
  const std::string code = codeFolders(productCode, separator, refusal);
  trace(traceDecisions && !refusal.empty(), [&] {
    return std::string(keys::kProductCode.name) + " \"" + productCode + "\" " + refusal +
           ": not used";
  });
  const std::string folder = base + separator + folderName(productName) + separator + code;
  // The folders are the user's own, whatever the umask; whether they pass
  // the trust rule is asked again by the write that follows.
  if (createFolders) {
    platform::makeTrustedFolder(base, folder);
  }
  return folder + separator + perUserFileName(executablePath);
}

bool writeJrePath(const std::string& path, const std::string& runtimeFolder, bool perUser) {
  std::string reason;
  bool keepOtherLines = true;
  if (perUser) {
    const std::string base = platform::perUserBaseFolder();
    std::string folder = platform::upToLastSeparator(path);
    if (!folder.empty()) {
      folder.pop_back();
    }
    const platform::TrustVerdict folders =
        platform::checkTrusted(base, folder, platform::PathKind::Folder);
    if (folders.trust != platform::Trust::Trusted) {
      reason = folders.reason;
    }
    // A file the launcher would not read (a link, a file of another user)
    // is replaced, not read and not followed.
    keepOtherLines = platform::checkTrusted(base, path, platform::PathKind::File).trust ==
                     platform::Trust::Trusted;
  }
  platform::SystemError error;
  if (reason.empty() &&
      !platform::writeProfileString(path, keys::kJrePath.section, keys::kJrePath.name,
                                    runtimeFolder, &error, keepOtherLines)) {
    reason = error.detail.empty() ? "error " + std::to_string(error.code) : error.detail;
  }
  if (reason.empty()) {
    return true;
  }
  printError(
      formatText(loadMessage(MessageId::JrePathNotRemembered), path.c_str(), reason.c_str()));
  return false;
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

platform::TrustVerdict readPerUserConfig(const std::string& path, platform::ProfileFile& file) {
  std::string bytes;
  platform::TrustVerdict verdict = platform::readTrustedFile(platform::perUserBaseFolder(), path,
                                                             bytes, platform::kLargestUserFile);
  file.use(bytes);
  return verdict;
}

std::string configFileProblem(const std::string& path) {
  platform::SystemError error;
  switch (platform::probeFile(path, error)) {
    case platform::FileState::Missing:
      return formatText(loadMessage(MessageId::ConfigMissing), path.c_str());
    case platform::FileState::NotRegular:
      return formatText(loadMessage(MessageId::ConfigNotRegular), path.c_str());
    case platform::FileState::Unreadable:
      return formatText(loadMessage(MessageId::ConfigUnreadable), path.c_str(),
                        error.detail.c_str());
    case platform::FileState::TooLarge:
      return formatText(loadMessage(MessageId::ConfigTooLarge), path.c_str(),
                        static_cast<int>(platform::kLargestUserFile >> 20));
    case platform::FileState::Readable:
      break;
  }
  return {};
}

}  // namespace launcher
