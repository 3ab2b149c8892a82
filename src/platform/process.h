// The launcher's view of its own process: where its executable lies, how it
// was started, and the language its messages use. One implementation per OS
// lives in windows/ and posix/; unit tests link a scripted fake instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system_error.h"

namespace launcher::platform {

// The full path of the running executable; on failure, why.
bool modulePath(std::string& path, SystemError& error);

// The arguments the launcher was started with, without the program name.
std::vector<std::string> commandLineArguments();

// Makes the calling thread use the system's default language for messages.
void useSystemLocale();

// True on the Windows NT platform (always true on Linux).
bool isNtPlatform();

// Changes the process's current directory; the result is the call's verdict.
bool setCurrentDirectory(const std::string& folder);

// The process's current directory; empty when it cannot be had.
std::string currentDirectory();

// The process's id: no other running process has the same.
std::uint32_t currentProcessId();

}  // namespace launcher::platform
