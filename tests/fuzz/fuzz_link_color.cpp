// Link colour values on any text: no crash, and a colour never has more
// than its 24 bits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/link_color.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::uint32_t color = 0xFF000000;
  if (launcher::parseLinkColor(text, color) && color > 0xFFFFFF) {
    std::abort();
  }
  if (!launcher::parseLinkColor(text, color) && color != 0xFF000000) {
    std::abort();
  }
  return 0;
}
