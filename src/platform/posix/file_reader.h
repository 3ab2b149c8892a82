// Whole-file reads for the Linux layer, with plain system calls: the C++
// stream library would more than double the size of the executable. Only
// regular files are read: a pipe or a device (a configuration file linked
// to /dev/zero) would block the launcher or never end.
#pragma once

#include <cstddef>
#include <string>

#include "platform/cache_files.h"  // readFileStart
#include "platform/system_error.h"

namespace launcher::platform {

// Reads the regular file at `path` into `content`. A file larger than
// `limit` bytes is not read (EFBIG). False, with the reason in `error` when
// given, when it cannot be opened or read or is no regular file (EINVAL).
bool readFile(const std::string& path, std::string& content, std::size_t limit,
              SystemError* error = nullptr);

// Replaces the file's content by `content`, creating the file when missing.
bool writeFile(const std::string& path, const std::string& content);

}  // namespace launcher::platform
