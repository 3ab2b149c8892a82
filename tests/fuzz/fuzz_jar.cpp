// A jar of any content: the zip reader and the DEFLATE decoder stay within
// their buffers, fail rather than crash, and never return more than the
// limit they were given (a manifest, however large, no more than its own);
// the manifest reader takes whatever they return.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "jar/inflate.h"
#include "jar/jar_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  constexpr std::size_t kLimit = std::size_t{1} << 20;
  const launcher::MemorySource source(bytes);
  std::string content;
  for (const char* name : {"META-INF/MANIFEST.MF", "splash.txt"}) {
    if (launcher::readZipEntry(source, name, content, kLimit)) {
      if (content.size() > kLimit) {
        std::abort();
      }
      std::string value;
      (void)launcher::manifestMainAttribute(content, "SplashScreen-Image", value);
    }
  }
  // A manifest of any size gives no more than the limit of a manifest.
  if (launcher::readManifest(source, content) && content.size() > launcher::kManifestReadLimit) {
    std::abort();
  }
  // The same bytes as a raw stream, held to a small limit.
  if (launcher::inflate(bytes, 4096, content) && content.size() > 4096) {
    std::abort();
  }
  if (launcher::inflatePrefix(bytes, 4096, content) && content.size() > 4096) {
    std::abort();
  }
  std::string value;
  if (launcher::manifestMainAttribute(std::string(bytes), "Main-Class", value) &&
      value.size() > size) {
    std::abort();
  }
  return 0;
}
