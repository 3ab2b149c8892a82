// File system primitives the launcher needs.
#pragma once

#include <string>

namespace launcher::platform {

// True when a search for exactly this path finds a file or folder.
bool fileExists(const std::string& path);

// Creates one folder; the result is the call's verdict (an existing folder
// is a failure the callers ignore).
bool createDirectory(const std::string& path);

// True when both paths name one existing file, whatever their spelling.
bool sameFile(const std::string& first, const std::string& second);

}  // namespace launcher::platform
