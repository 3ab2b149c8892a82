// Access to the launcher's localized message table.
#pragma once

#include <string>

namespace launcher::platform {

// The text of message `id` in the calling thread's language, in the 8-bit
// encoding the console expects; empty when the id has no text.
std::string messageText(int id);

}  // namespace launcher::platform
