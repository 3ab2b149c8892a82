// Where the launcher configuration file and its per-user copy lie, and how a
// value is read from them.
#pragma once

#include <string>

#include "config/keys.h"

namespace launcher {

struct LauncherContext;

// The executable's full path; prints message 202 with 208 on failure.
bool getModulePath(std::string& path);

// The launcher configuration file beside the executable; false (silently)
// when the executable path yields none.
bool getConfigFilePath(std::string& path);

// The per-user configuration file: base folder, product name without the
// characters a folder name cannot hold, product code, and the executable's
// name with ".ini". Empty when the executable path cannot be had. With
// `createFolders` the folders are created on the way: the base folder with
// its parents when it is missing, and the two product folders.
std::string getPerUserConfigPath(const LauncherContext& context, bool createFolders);

bool isNtPlatform();

// The whole value of `key` in `section`; empty when absent.
std::string readSetting(const std::string& filePath, const std::string& section,
                        const std::string& key);
std::string readSetting(const std::string& filePath, const ConfigKey& key);

// True when the per-user configuration file is there to be read.
bool perUserConfigExists(const std::string& path);

}  // namespace launcher
