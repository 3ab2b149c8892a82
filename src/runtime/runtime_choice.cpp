/*
 * Derives a runtime home from a VM library path by cutting off its last components.
 */
#include "runtime/runtime_choice.h"

#include "platform/paths.h"
#include "platform/text.h"

namespace launcher {

std::string runtimeHomeOf(const std::string& jvmLibraryPath) {
  return removeTrailingComponents(jvmLibraryPath, 3);
}

std::string removeTrailingComponents(const std::string& path, int count) {
  std::string result = path;
  for (int i = 0; i < count; ++i) {
    const std::size_t separator = platform::findLastSingleByte(result, platform::kDirSeparator);
    // With no separator left, later passes change nothing, so a short path comes back whole.
    if (separator != std::string::npos) {
      // The separator goes too, so the result ends without one.
      result.erase(separator);
    }
  }
  return result;
}

}  // namespace launcher
