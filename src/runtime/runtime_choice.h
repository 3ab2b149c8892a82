// What the configuration asks of a runtime, and the runtime the search
// chose: the records the runtime search reads and fills.
//
//   RuntimeWanted wanted = ...;              // from the configuration file
//   ChosenRuntime chosen;
//   searchRuntimeSources(settings, wanted, chosen);
#pragma once

#include <string>
#include <vector>

#include "core/jvm_type.h"
#include "runtime/java_version.h"

namespace launcher {

struct RuntimeWanted {
  // The version window, both bounds inclusive, and the "Preferred versions"
  // list that picks among the registered runtimes inside it.
  JavaVersion minimumVersion;
  JavaVersion maximumVersion;
  std::vector<std::string> preferredVersions;
  JvmType jvmType = JvmType::Default;
  // "JVM Source": which kinds of runtime are read, and whether both are.
  bool jdkWanted = false;
  bool jreWanted = false;
  bool bothKinds = true;
  // "VM Provider": which providers are read and which come first.
  bool jrockitAllowed = false;
  bool sunAllowed = true;
  bool jrockitFavored = false;
  bool sunFavored = true;
  // Whether the search writes the decision trace.
  bool trace = false;
};

// Why the configured "JRE Path" gave no VM library. The search knows the
// reason when it passes the folder over; the missing-runtime message names
// it, since a typo or an unset variable is otherwise hard to spot.
struct UnusedJrePath {
  enum class Reason { None, NoFolder, NoVmLibrary, LeftOut };
  Reason reason = Reason::None;
  std::string configured;   // as the file gave it
  std::string expanded;     // with its references expanded and a separator added
  std::string file;         // the file whose "JRE Path" it was
  std::string trustReason;  // why the trust rule left it out (LeftOut only)
};

// A registered runtime that the version window left out.
struct PassedOverRuntime {
  std::string version;  // the name it is registered under
  std::string home;     // its JavaHome as registered; empty when unreadable
};

struct ChosenRuntime {
  std::string jvmLibraryPath;
  // The version under which the registered runtime search found it; empty
  // when another source gave it.
  std::string registeredVersion;
  // What the search passed over on the way, for the message shown when it
  // finds nothing.
  UnusedJrePath unusedJrePath;
  std::vector<PassedOverRuntime> passedOver;
};

// The home of the runtime whose VM library is `jvmLibraryPath`: the library
// lies three levels below it on both platforms (bin\client\jvm.dll,
// lib/server/libjvm.so).
std::string runtimeHomeOf(const std::string& jvmLibraryPath);

// `path` without its last `count` separator-delimited components.
std::string removeTrailingComponents(const std::string& path, int count);

}  // namespace launcher
