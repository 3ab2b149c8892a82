// The Linux INI reader and writer on any bytes: no crash, no read beyond the
// input, and a value written is the value read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace launcher::platform;
  const std::string content(reinterpret_cast<const char*>(data), size);
  IniIndex index(content);
  (void)index.value("Java Runtime Environment", "Main Class");
  (void)index.value("", "top");
  (void)index.value("S", "k");
  // The writer and the reader agree on every file: what was written under
  // a section and key of plain names is what a read of them finds.
  const std::string written = withIniValue(content, "Java Runtime Environment", "JRE Path", "/j/");
  if (findIniValue(written, "java runtime environment", "jre path") != "/j/") {
    std::abort();
  }
  return 0;
}
