// The readers of @argument files and of JDK_JAVA_OPTIONS, and the joining
// of spaced module options, on any text: no crash, and no more text out
// than went in (every byte read gives at most one byte of an option).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "options/option_forms.h"

namespace {

std::size_t totalSize(const std::vector<std::string>& options) {
  std::size_t total = 0;
  for (const std::string& option : options) {
    total += option.size();
  }
  return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> options = launcher::splitArgumentFile(text);
  if (totalSize(options) > text.size()) {
    std::abort();
  }
  const std::size_t count = options.size();
  launcher::joinSpacedOptions(options, 0);
  if (options.size() > count) {
    std::abort();
  }
  std::vector<std::string> environment;
  if (launcher::splitEnvironmentOptions(text, environment) &&
      totalSize(environment) > text.size()) {
    std::abort();
  }
  return 0;
}
