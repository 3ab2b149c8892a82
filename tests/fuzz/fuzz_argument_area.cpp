// The single-instance argument area on any bytes: reading never goes past
// the area and always gives at least one argument, and arguments written are
// the arguments read (empty ones at the very end cannot be told from the
// padding, so the fuzzer's lists leave those out).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "instance/single_instance_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace launcher;
  char area[kArgumentAreaSize] = {};
  std::memcpy(area, data, size < sizeof area ? size : sizeof area);
  std::size_t total = 0;
  const std::vector<std::string> read = readArgumentArea(area);
  for (const std::string& argument : read) {
    total += argument.size() + 1;
  }
  if (read.empty() || total > kArgumentAreaSize) {
    std::abort();
  }
  // The input as a list of arguments, split at its NUL bytes.
  std::vector<std::string> arguments;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\0', start), text.size());
    arguments.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  while (!arguments.empty() && arguments.back().empty()) {
    arguments.pop_back();
  }
  char written[kArgumentAreaSize];
  if (writeArgumentArea(arguments, written)) {
    const std::vector<std::string> back = readArgumentArea(written);
    if (back != (arguments.empty() ? std::vector<std::string>{""} : arguments)) {
      std::abort();
    }
  }
  return 0;
}
