// Reading a file through a descriptor the caller has already opened and
// checked, so that what is read is what was checked.
#pragma once

#include <cstddef>
#include <string>

#include "platform/system_error.h"

namespace launcher::platform {

// Reads the open regular file `file` from its start to its end into
// `content`. False, with the reason in `error` when given, when it cannot
// be read or holds more than `limit` bytes (EFBIG).
bool readOpenedFile(int file, std::string& content, std::size_t limit, SystemError* error);

}  // namespace launcher::platform
