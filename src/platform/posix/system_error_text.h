// The Linux layer's errors come with the C library's words for them.
#pragma once

#include <cstring>

#include "platform/system_error.h"

namespace launcher::platform {

inline SystemError systemError(int code) { return SystemError{code, std::strerror(code)}; }

}  // namespace launcher::platform
