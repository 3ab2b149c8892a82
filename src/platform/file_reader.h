// Whole-file reads and writes with the system's own calls (the C++ stream
// library would more than double the size of the executable). Only regular
// files are read: a pipe or a device (a configuration file linked to
// /dev/zero) would block the launcher or never end.
#pragma once

#include <cstddef>
#include <string>

#include "platform/files.h"
#include "platform/system_error.h"

namespace launcher::platform {

// readFile of platform/files.h lives here too: a file larger than its
// limit fails with EFBIG, one that is no regular file with EINVAL.

// Reads at most the first `count` bytes of the regular file at `path`.
bool readFileStart(const std::string& path, std::string& content, std::size_t count);

// Replaces the file's content by `content`, creating the file when missing.
bool writeFile(const std::string& path, const std::string& content);

}  // namespace launcher::platform
