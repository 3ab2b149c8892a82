#include "core/trace.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/environment.h"

namespace launcher {

bool traceRequested() { return !platform::environmentValue("QV_LAUNCHER_TRACE").empty(); }

void writeTraceLine(const std::string& line) {
  // One write per line keeps lines whole when another thread prints.
  platform::writeText(platform::StandardStream::Error, line + "\n");
}

}  // namespace launcher
