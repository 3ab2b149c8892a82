// Path rules that differ between the operating systems: the separator, how
// the configuration file is named after the executable, and where per-user
// settings live.
#pragma once

#include <string>

namespace launcher::platform {

// The separator between folder names ('\\' on Windows, '/' on Linux).
extern const char kDirSeparator;

// True for every byte the OS takes as a separator between folder names:
// both slashes on Windows, '/' on Linux.
bool isDirSeparator(char byte);

// True when `byte` opens a two-byte character of the process's 8-bit code
// page, so that the byte after it is never taken for a separator.
bool isLeadByte(unsigned char byte);

// The launcher configuration file path for an executable path; false when
// the executable path yields none.
bool configFilePathFor(const std::string& modulePath, std::string& configPath);

// The folder below which per-user configuration files are kept; empty when
// the environment does not name one.
std::string perUserBaseFolder();

// The environment variables that name that folder, as the user would set
// them: "APPDATA" on Windows, "XDG_CONFIG_HOME or HOME" on Linux.
extern const char* const kPerUserBaseVariables;

// Where a runtime home keeps the VM library of one VM kind ("server",
// "client", ...), relative to the home: bin\server\jvm.dll on Windows,
// lib/server/libjvm.so on Linux.
std::string vmLibraryLocation(const std::string& vmKind);

// The file whose presence makes a folder a runtime home, relative to it.
std::string runtimeMarkerLocation();

// True when `path` names the same file from every current directory: it
// starts at the root of the file system (of a drive, or of a share).
bool isAbsolutePath(const std::string& path);

// The folder that holds `path`, in the form the OS accepts as a current
// directory; false when `path` names no folder.
bool parentFolder(const std::string& path, std::string& folder);

}  // namespace launcher::platform
