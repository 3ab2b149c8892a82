#include "archive/archive_dump_options.h"

#include <string_view>

namespace launcher {

namespace {

// Options the VM takes in one piece, by how they start.
constexpr std::string_view kKeptPrefixes[] = {
    "--module-path=",
    "--upgrade-module-path=",
    "--add-modules=",
    "--limit-modules=",
    "--add-exports=",
    "--add-opens=",
    "--add-reads=",
    "--patch-module=",
    "--enable-native-access=",
    "--enable-preview",
    "-Djdk.module.",
    "-Djava.system.class.loader=",
    "-Xbootclasspath/a:",
    "-Xverify:",
    "-Xmx",
};

// -XX flags by name. The heap's limit counts because it decides whether
// object pointers are compressed, which the archive records; the unlock
// flags because some of the others need them.
constexpr std::string_view kKeptFlags[] = {
    "MaxHeapSize",
    "MaxRAM",
    "MaxRAMPercentage",
    "MaxRAMFraction",
    "UseCompressedOops",
    "UseCompressedClassPointers",
    "UseCompactObjectHeaders",
    "ObjectAlignmentInBytes",
    "CompactStrings",
    "UseSerialGC",
    "UseParallelGC",
    "UseG1GC",
    "UseZGC",
    "ZGenerational",
    "UseShenandoahGC",
    "UseEpsilonGC",
    "BytecodeVerificationLocal",
    "BytecodeVerificationRemote",
    "EnableJVMCI",
    "UnlockDiagnosticVMOptions",
    "UnlockExperimentalVMOptions",
};

bool kept(std::string_view option) {
  for (const std::string_view prefix : kKeptPrefixes) {
    if (option.starts_with(prefix)) {
      return true;
    }
  }
  if (!option.starts_with("-XX:")) {
    return false;
  }
  std::string_view flag = option.substr(4);
  if (!flag.empty() && (flag.front() == '+' || flag.front() == '-')) {
    flag.remove_prefix(1);
  }
  flag = flag.substr(0, flag.find('='));
  for (const std::string_view name : kKeptFlags) {
    if (flag == name) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<std::string> dumpOptions(const std::vector<std::string>& options) {
  std::vector<std::string> result;
  for (const std::string& option : options) {
    if (kept(option)) {
      result.push_back(option);
    }
  }
  return result;
}

}  // namespace launcher
