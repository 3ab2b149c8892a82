// Where the launcher configuration file and its per-user copy lie, and how a
// value is read from them.
#pragma once

#include <string>

#include "config/keys.h"
#include "platform/profile.h"

namespace launcher {

struct LauncherContext;

// The executable's full path; prints MessageId::ModulePathFailed on failure.
// A start asks once (readStartSettings) and keeps it in its settings.
bool getModulePath(std::string& path);

// The launcher configuration file beside the executable; false (silently)
// when the executable path yields none.
bool getConfigFilePath(std::string& path);

// The per-user configuration file: base folder, product name without the
// characters a folder name cannot hold, product code, and the executable's
// name with ".ini". Empty when the executable path cannot be had or there is
// no base folder. With `createFolders` the folders are created on the way:
// the base folder with its parents when it is missing, and the two product
// folders.
std::string getPerUserConfigPath(const LauncherContext& context, bool createFolders);

// The same from the executable's path and the two product values as read.
std::string perUserConfigPath(const std::string& executablePath, const std::string& productName,
                              const std::string& productCode, bool createFolders);

bool isNtPlatform();

// `name` without the nine characters that no folder name may hold
// (\ ? " | > < : / *), every other character kept in order.
std::string withoutFolderNameCharacters(const std::string& name);

// The whole value of `key` in `section`; empty when absent.
std::string readSetting(const std::string& filePath, const std::string& section,
                        const std::string& key);
std::string readSetting(const std::string& filePath, const ConfigKey& key);

// The same from a file that stays open for further reads.
std::string readSetting(platform::ProfileFile& file, const ConfigKey& key);

// True when the per-user configuration file is there to be read: a regular
// file that opens for reading (anything else counts as missing).
bool perUserConfigExists(const std::string& path);

// False, after naming the file and the reason, when the launcher
// configuration file is there but cannot be read: a folder, a pipe, no
// permission, a link to nothing. A missing file is fine here: every value
// is then empty, and the missing "Main Class" says so.
bool checkConfigFile(const std::string& path);

}  // namespace launcher
