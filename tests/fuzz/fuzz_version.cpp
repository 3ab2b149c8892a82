// Version texts on any input: no crash, comparison is antisymmetric, and a
// printed version reads back as the same numbers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/java_version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using launcher::JavaVersion;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t half = text.size() / 2;
  JavaVersion a;
  JavaVersion b;
  const bool parsed = a.parse(text.substr(0, half), 0);
  b.parse(text.substr(half), JavaVersion::kOpenFiller);
  if (JavaVersion::compare(a, b) != -JavaVersion::compare(b, a)) {
    std::abort();
  }
  bool hasFiller = false;
  for (const std::int32_t number : a.numbers) {
    hasFiller = hasFiller || number == JavaVersion::kOpenFiller;
  }
  if (parsed && !hasFiller) {
    JavaVersion again;
    again.parse(a.toText(), 0);
    if (!JavaVersion::sameNumbers(a, again)) {
      std::abort();
    }
  }
  (void)JavaVersion::matchesPreferred(a, b);
  (void)JavaVersion::inWindow(a, b, a);
  return 0;
}
