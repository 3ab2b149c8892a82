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

// Replaces the file at `path` by a new one that holds `content`: the new
// file is written whole beside the old one, under a name of its own that
// no link can stand in for, flushed to the disk, and renamed over the old
// one (a link of that name is replaced, never followed). Anyone who reads
// `path` meanwhile gets the old file or the new one; on a failure (a full
// disk, a folder that takes no file) the old file stays as it was and
// `error` says why. A file the user may not write (read-only) is not
// replaced. The new file is readable and writable by the user only.
bool writeFile(const std::string& path, const std::string& content, SystemError* error = nullptr);

}  // namespace launcher::platform
