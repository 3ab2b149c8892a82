// Where the launcher configuration file and its per-user copy lie, and how a
// value is read from them.
#pragma once

#include <string>

#include "core/keys.h"
#include "core/settings.h"
#include "platform/profile.h"
#include "platform/trust.h"

namespace launcher {

// The executable's full path; prints MessageId::ModulePathFailed on failure.
// A start asks once (readStartSettings) and keeps it in its settings.
bool getModulePath(std::string& path);

// The launcher configuration file beside the executable; false (silently)
// when the executable path yields none.
bool getConfigFilePath(std::string& path);

// The per-user configuration file: base folder, product name without the
// characters a folder name cannot hold (a name of "." or ".." counts as
// empty, so that neither leads out of the base folder), the folders the
// product code names (either separator starts a subfolder; a code that
// would lead out of the base folder or holds a character no file name may
// hold counts as empty, and the trace says so), and the executable's name
// with ".ini". Empty when the executable path cannot be had or there is no
// base folder. With `createFolders` the folders are created on the way,
// private to the user: the base folder with its parents when it is
// missing, the product name's folder and every folder of the code.
std::string getPerUserConfigPath(const Settings& settings, bool createFolders);

// Remembers the runtime folder the user picked as "JRE Path" in `path`
// replacing the file whole. A per-user file is written only into folders
// that pass the trust rule. False after telling the user why the folder
// could not be remembered; the file is then as it was.
bool writeJrePath(const std::string& path, const std::string& runtimeFolder, bool perUser);

// The same from the executable's path and the two product values as read;
// with `traceDecisions` the trace says why a product code is not used.
std::string perUserConfigPath(const std::string& executablePath, const std::string& productName,
                              const std::string& productCode, bool createFolders,
                              bool traceDecisions);

bool isNtPlatform();

// The whole value of `key` in `section`; empty when absent.
std::string readSetting(const std::string& filePath, const std::string& section,
                        const std::string& key);
std::string readSetting(const std::string& filePath, const ConfigKey& key);

// The same from a file that stays open for further reads.
std::string readSetting(platform::ProfileFile& file, const ConfigKey& key);

// Reads the per-user configuration file at `path` into `file` when it may
// be read: trusted (platform/trust.h), and read through what was checked.
// A file that fails the trust rule is refused with the reason, and `file`
// holds nothing; one that passes it but cannot be read counts as missing.
platform::TrustVerdict readPerUserConfig(const std::string& path, platform::ProfileFile& file);

// Why the launcher configuration file at `path` gives no values, in the
// user's language, naming the file: it is missing, no regular file (a
// folder, a pipe, a device), larger than the launcher reads, or cannot be
// read (no permission, a link to nothing). Empty when it can be read.
std::string configFileProblem(const std::string& path);

}  // namespace launcher
