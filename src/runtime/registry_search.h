// The search through the runtimes registered on the machine: the registry
// on Windows, the runtime index on Linux (platform/registry.h). It keeps the
// registered runtimes inside the configured version window that hold a
// fitting VM library, orders them by the configured preferences and lets the
// "Preferred versions" list pick among them.
#pragma once

#include <string>
#include <vector>

#include "runtime/java_version.h"
#include "runtime/runtime_choice.h"

namespace launcher {

namespace platform {
class MachineRegistry;
}

struct RegistryRoot;

// One registered runtime that qualified.
struct JreCandidate {
  JavaVersion version;  // the version subkey's name read with filler 0
  std::string home;     // ends in a separator; a classic kit's embedded jre folder
  bool serverVm = false;
  bool favored = false;  // its kind is wanted and its provider is favored

  // A candidate may be collected before its home is tested (see
  // collectRegistryCandidates); it is then tested when the choice reaches it.
  enum class Test { Passed, Pending, Failed };
  Test test = Test::Passed;
  const RegistryRoot* root = nullptr;
  std::string subkeyName;
};

enum class RuntimeKind { DevelopmentKit, RuntimeEnvironment };
enum class RuntimeProvider { JavaSoft, JRockit };

// A registry root under which runtimes register one subkey per version.
struct RegistryRoot {
  const char* path;
  RuntimeKind kind;
  RuntimeProvider provider;
  // Kits registered here keep the runtime in their jre folder. Kits since
  // Java 9 register under the newer roots and have no such folder.
  bool embeddedRuntime;
  // Runtime environments registered here are tested for FavorServer as for
  // Default: their server flag is set only when they have no client VM.
  bool favorServerTestedAsDefault;
};

// The roots in the order they are read: the four classic ones, then the two
// that Java 9 and later register under.
inline constexpr RegistryRoot kRegistryRoots[] = {
    {"Software\\JavaSoft\\Java Development Kit\\", RuntimeKind::DevelopmentKit,
     RuntimeProvider::JavaSoft, true, false},
    {"Software\\JavaSoft\\Java Runtime Environment\\", RuntimeKind::RuntimeEnvironment,
     RuntimeProvider::JavaSoft, false, true},
    {"Software\\JRockit\\Java Runtime Environment\\", RuntimeKind::RuntimeEnvironment,
     RuntimeProvider::JRockit, false, false},
    {"Software\\JRockit\\Java Development Kit\\", RuntimeKind::DevelopmentKit,
     RuntimeProvider::JRockit, true, false},
    {"Software\\JavaSoft\\JDK\\", RuntimeKind::DevelopmentKit, RuntimeProvider::JavaSoft, false,
     false},
    {"Software\\JavaSoft\\JRE\\", RuntimeKind::RuntimeEnvironment, RuntimeProvider::JavaSoft, false,
     false},
};

// What readJavaHome found for one registered version.
struct JavaHomeReading {
  std::string home;       // ends in a separator; empty when JavaHome was not read
  std::string vmLibrary;  // the library that passed the test; empty when none did
  bool serverVm = false;
  const char* rejection = nullptr;  // why the version is no candidate; null when it is one
};

// True and the home of the chosen candidate when the machine holds a usable
// registered runtime; false otherwise. Silent apart from the trace. The
// version name it was registered under goes to `versionName` when given,
// and the versions the window left out go to `passedOver`.
bool findRegistryRuntime(const RuntimeWanted& wanted, std::string& home,
                         std::string* versionName = nullptr,
                         std::vector<PassedOverRuntime>* passedOver = nullptr);

// Every usable version of every root that the kind and provider flags let
// the search read, in the order collected. With `deferTests` the versions
// inside the window are collected untested: their homes are tested only
// when the choice reaches them (selectCandidate), which spares a machine
// with many registered runtimes a file search per home. The choice is the
// same, since a candidate's sort keys do not depend on the test unless the
// server VM is a sort key (FavorServer).
// The versions outside the window go to `passedOver` when given, once per
// home.
std::vector<JreCandidate> collectRegistryCandidates(
    const RuntimeWanted& wanted, const platform::MachineRegistry& machine, bool deferTests = false,
    std::vector<PassedOverRuntime>* passedOver = nullptr);

// Appends the usable versions of one root to `candidates`, and those the
// window leaves out to `passedOver` when given.
void scanRegistryRoot(const RuntimeWanted& wanted, const platform::MachineRegistry& machine,
                      const RegistryRoot& root, std::vector<JreCandidate>& candidates,
                      bool deferTests = false,
                      std::vector<PassedOverRuntime>* passedOver = nullptr);

// Reads the JavaHome of version `subkeyName` under `root` and tests the
// VM library in it. True when the version is a candidate.
bool readJavaHome(const RuntimeWanted& wanted, const platform::MachineRegistry& machine,
                  const RegistryRoot& root, const std::string& subkeyName,
                  JavaHomeReading& reading);

// Favored first (only when both kinds are read), server VMs first (only for
// FavorServer), then higher versions first; ties keep their collected order.
void sortCandidates(std::vector<JreCandidate>& candidates, const RuntimeWanted& wanted);

// The first sorted candidate that matches the first preferred version that
// matches any, else the first sorted candidate; null when none is left.
// Candidates still untested are tested on `machine` as the choice reaches
// them, and skipped when they fail.
const JreCandidate* selectCandidate(std::vector<JreCandidate>& candidates,
                                    const RuntimeWanted& wanted,
                                    const platform::MachineRegistry* machine = nullptr);

}  // namespace launcher
