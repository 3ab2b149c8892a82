// The system's words for a Windows error code, for the Windows parts of
// subsystems that tell the user why a call failed.
#pragma once

#include "platform/system_error.h"

namespace launcher::platform {

// The code and the system's text for it in the user's language, without
// the full stop and line break the system ends it with ("error N" when the
// system has no text).
SystemError describedError(unsigned long code);

}  // namespace launcher::platform
