// The VM parameter split, quote removal, memory shares and stack sizes on
// any text: no crash, and no parameter longer than the text. (A parameter
// may be empty: a pair of quotes with nothing between them asks for one.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "options/vm_parameters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::uint32_t stackSize = 0;
  std::vector<std::string> parameters;
  launcher::splitVmParameters(text, stackSize, parameters);
  for (const std::string& parameter : parameters) {
    // A resolved share ("-Xmx50%P" as "-Xmx8388608K") may grow by up to 20
    // digits; anything else only loses its quotes.
    if (parameter.size() > text.size() + 21) {
      std::abort();
    }
  }
  if (launcher::removeQuotes(text).size() > text.size()) {
    std::abort();
  }
  return 0;
}
