#include "platform/console.h"

#include <cstdio>

namespace launcher::platform {

void writeText(StandardStream stream, const std::string& text) {
  std::FILE* file = stream == StandardStream::Output ? stdout : stderr;
  (void)std::fwrite(text.data(), 1, text.size(), file);
  (void)std::fflush(file);
}

// A Linux program always has its three descriptors; there is no windowed
// build of it.
bool isWindowedProgram() { return false; }

void connectStandardStreams() {}

}  // namespace launcher::platform
