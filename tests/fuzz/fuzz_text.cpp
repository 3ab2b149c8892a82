// The %NAME% expansion, UTF-8 validity and the UTF-16 conversions on any
// bytes: no crash, the conversions give well-formed text, and valid text
// survives a round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/text.h"

namespace {

bool lookUp(const std::string& name, std::string& value) {
  if (name == "A" || name == "PATH") {
    value = name == "A" ? "1" : "%A%;x";
    return true;
  }
  return false;
}

bool knowsNothing(const std::string& /*name*/, std::string& /*value*/) { return false; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace launcher::platform;
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)expandReferences(text, lookUp);
  // Without a known name the text stays exactly as written.
  if (expandReferences(text, knowsNothing) != text) {
    std::abort();
  }
  for (const bool bigEndian : {false, true}) {
    if (!isValidUtf8(utf16ToUtf8(text, bigEndian))) {
      std::abort();
    }
    if (isValidUtf8(text) && utf16ToUtf8(utf8ToUtf16(text, bigEndian), bigEndian) != text) {
      std::abort();
    }
  }
  return 0;
}
