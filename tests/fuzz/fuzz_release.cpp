// The release file of a runtime home on any content: no crash, a name the
// runtime index accepts as a version is one the search can read, and the
// feature release the class-data archive takes from it is never negative.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "archive/class_data_archive.h"
#include "platform/release_file.h"
#include "runtime/java_version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  for (const std::string& name :
       {launcher::platform::releaseVersion(content), content.substr(0, 300)}) {
    launcher::JavaVersion version;
    if (launcher::platform::isVersionName(name) && !version.parse(name, 0)) {
      std::abort();
    }
    if (launcher::featureRelease(name) < 0) {
      std::abort();
    }
  }
  return 0;
}
