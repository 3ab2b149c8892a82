#include "core/trace.h"

#include <cstdio>

#include "platform/environment.h"

namespace launcher {

bool traceRequested() { return !platform::environmentValue("QV_LAUNCHER_TRACE").empty(); }

void writeTraceLine(const std::string& line) {
  // One write per line keeps lines whole when another thread prints.
  const std::string text = line + "\n";
  (void)std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace launcher
