// Every section and key of the launcher configuration file, spelled once.
// Names are compared without regard to letter case when they are read.
//
//   readSetting(configPath, keys::kMainClass);
#pragma once

namespace launcher {

// Section names are spelled once here so that every key sharing a section points at the same text.
// Each ConfigKey pairs a section with a key name, and the readers take a key whole: readSetting
// looks it up, the trace prints it as "[section] name", and warnings about a value name it.
inline constexpr const char* kRuntimeSection = "Java Runtime Environment";
inline constexpr const char* kApplicationSection = "Application";
inline constexpr const char* kProductSection = "Product Information";
inline constexpr const char* kClassPathSection = "Class Path";

struct ConfigKey {
  const char* section;
  const char* name;
};

namespace keys {

inline constexpr ConfigKey kMainClass{kRuntimeSection, "Main Class"};
inline constexpr ConfigKey kMainJar{kRuntimeSection, "Main Jar"};
inline constexpr ConfigKey kMainModule{kRuntimeSection, "Main Module"};
inline constexpr ConfigKey kMinimumVersion{kRuntimeSection, "Minimum Version"};
inline constexpr ConfigKey kMaximumVersion{kRuntimeSection, "Maximum Version"};
// Its value is split at every ";" into the preferred versions, empty pieces included.
inline constexpr ConfigKey kPreferredVersions{kRuntimeSection, "Preferred versions"};
// Read from the per-user copy instead when that copy passes the trust rule.
inline constexpr ConfigKey kJrePath{kRuntimeSection, "JRE Path"};
inline constexpr ConfigKey kJvmType{kRuntimeSection, "JVM Type"};
inline constexpr ConfigKey kJvmSource{kRuntimeSection, "JVM Source"};
inline constexpr ConfigKey kVmProvider{kRuntimeSection, "VM Provider"};
inline constexpr ConfigKey kVmParameters{kRuntimeSection, "Virtual Machine Parameters"};
inline constexpr ConfigKey kSystemPath{kRuntimeSection, "System Path"};
inline constexpr ConfigKey kLibraryPath{kRuntimeSection, "Library Path"};
// Only "auto", in any letter case, passes without a warning.
inline constexpr ConfigKey kClassDataArchive{kRuntimeSection, "Class Data Archive"};

inline constexpr ConfigKey kApplicationType{kApplicationSection, "Application Type"};
// Takes only "yes" exactly as written.
inline constexpr ConfigKey kSingleInstance{kApplicationSection, "Single Instance"};
inline constexpr ConfigKey kFailureCheck{kApplicationSection, "Failure Check"};
inline constexpr ConfigKey kFailOnException{kApplicationSection, "Fail On Exception"};
inline constexpr ConfigKey kOverrideWorkingDir{kApplicationSection, "Override WorkingDir"};
inline constexpr ConfigKey kOutputFile{kApplicationSection, "Output File"};
inline constexpr ConfigKey kErrorFile{kApplicationSection, "Error File"};
inline constexpr ConfigKey kArguments{kApplicationSection, "Arguments"};

inline constexpr ConfigKey kProductName{kProductSection, "Product Name"};
inline constexpr ConfigKey kProductCode{kProductSection, "Product Code"};

inline constexpr ConfigKey kClassPath{kClassPathSection, "Class Path"};

}  // namespace keys
}  // namespace launcher
