// Why a system call failed.
#pragma once

#include <string>

namespace launcher::platform {

// The system's error code, taken right after the failing call, and the
// system's own words about it where the launcher has them: the C library's
// or the dynamic loader's text on Linux. On Windows the words stay empty
// and the code says it all, except where a caller asks for the text.
struct SystemError {
  int code = 0;
  std::string detail;
};

// How the launcher tells this OS's errors to the user: by their code
// (Windows) or in the system's own words, the detail (Linux).
enum class SystemErrorWording { Code, Words };
SystemErrorWording systemErrorWording();

}  // namespace launcher::platform
