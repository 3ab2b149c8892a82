/*
 * Searches the machine registry for an installed Java runtime that fits a RuntimeWanted
 * configuration. findRegistryRuntime runs three steps: collectRegistryCandidates scans each root
 * in kRegistryRoots whose kind and provider are read, sortCandidates orders the candidates, and
 * selectCandidate takes the first that matches a preferred version, or else the first usable one.
 * Each version subkey inside the minimum-to-maximum window becomes a JreCandidate. readJavaHome
 * tests its JavaHome and VM library either during the scan or, when tests are deferred, only once
 * selection reaches it. Entries outside the window can be recorded as passed-over runtimes, and
 * every step can write trace lines.
 */
#include "runtime/registry_search.h"

#include <algorithm>

#include "core/trace.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "runtime/runtime_sources.h"

namespace launcher {

namespace {

bool isKit(const RegistryRoot& root) { return root.kind == RuntimeKind::DevelopmentKit; }

bool isJavaSoft(const RegistryRoot& root) { return root.provider == RuntimeProvider::JavaSoft; }

// Any provider other than JavaSoft uses the JRockit flags, and any kind other than a development
// kit uses jreWanted.
bool kindWanted(const RuntimeWanted& wanted, const RegistryRoot& root) {
  return isKit(root) ? wanted.jdkWanted : wanted.jreWanted;
}

bool providerAllowed(const RuntimeWanted& wanted, const RegistryRoot& root) {
  return isJavaSoft(root) ? wanted.sunAllowed : wanted.jrockitAllowed;
}

bool providerFavored(const RuntimeWanted& wanted, const RegistryRoot& root) {
  return isJavaSoft(root) ? wanted.sunFavored : wanted.jrockitFavored;
}

// The texts below only serve the trace.

// All four numbers: the trace must not hide the open-bound fillers that
// toText drops.
std::string numbersText(const JavaVersion& version) {
  std::string text;
  for (const std::int32_t number : version.numbers) {
    text += (text.empty() ? "" : ".") + std::to_string(number);
  }
  return text;
}

std::string describeEntry(const RegistryRoot& root, const std::string& name,
                          const JavaVersion& version, const JavaHomeReading& reading) {
  // Reading fields left empty show as "not read" and "none", which is how entries that were never
  // tested appear.
  return platform::versionTraceName(root.path, name) + ": version " + numbersText(version) + ", " +
         (isKit(root) ? "Development Kit" : "Runtime Environment") + ", " +
         (isJavaSoft(root) ? "JavaSoft" : "JRockit") + ", home " +
         (reading.home.empty() ? "not read" : reading.home) + ", VM library " +
         (reading.vmLibrary.empty() ? "none" : reading.vmLibrary);
}

const char* yesNo(bool value) { return value ? "yes" : "no"; }

// A runtime registered under several names (Windows keeps "1.8" beside
// "1.8.0_301", a kit registers its embedded runtime too) is one runtime to
// the user: it is named once, by its most exact name.
void notePassedOver(std::vector<PassedOverRuntime>& passedOver, const std::string& name,
                    const std::string& home) {
  // Entries are merged by home only: an entry whose home is empty is always appended. Example:
  // "1.8" and then "1.8.0_301" with the same home leave one record named "1.8.0_301", the longer
  // name.
  for (PassedOverRuntime& known : passedOver) {
    if (!home.empty() && known.home == home) {
      if (name.size() > known.version.size()) {
        known.version = name;
      }
      return;
    }
  }
  passedOver.push_back({name, home});
}

}  // namespace

bool findRegistryRuntime(const RuntimeWanted& wanted, std::string& home, std::string* versionName,
                         std::vector<PassedOverRuntime>* passedOver) {
  // An application that ships its runtime leaves the maximum out, so that
  // it never starts on whatever runtime happens to be installed; the trace
  // says so, since the search below then rejects every entry.
  if (JavaVersion::sameNumbers(wanted.maximumVersion, JavaVersion{})) {
    trace(wanted.trace,
          [] { return "no Maximum Version: registered runtimes are not considered"; });
  }
  // The same registry object is passed to every scan and to selection, which opens version keys
  // through it when it runs deferred tests.
  const platform::MachineRegistry machine;
  for (const std::string& note : machine.notes()) {
    trace(wanted.trace, [&] { return note; });
  }
  // The trace shows every home tested, and FavorServer sorts by what the
  // test finds; otherwise homes are tested only as the choice reaches them.
  const bool deferTests = !wanted.trace && wanted.jvmType != JvmType::FavorServer;
  // passedOver collects the entries outside the version window even when the search goes on to
  // succeed.
  std::vector<JreCandidate> candidates =
      collectRegistryCandidates(wanted, machine, deferTests, passedOver);
  if (candidates.empty()) {
    return false;
  }
  // Sorting comes first because preferred-version matching walks the candidates in this order and
  // takes the first usable match.
  sortCandidates(candidates, wanted);
  trace(wanted.trace, [&] {
    std::string line = "sorted candidates:";
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      line += (i == 0 ? " " : ", ") + numbersText(candidates[i].version) + " " + candidates[i].home;
    }
    return line;
  });
  // Selection may test pending candidates and write their home and test state in place, which is
  // why the vector is passed as non-const.
  const JreCandidate* chosen = selectCandidate(candidates, wanted, &machine);
  if (chosen == nullptr) {
    return false;
  }
  home = chosen->home;
  // The subkey name as written in the registry, such as "1.8.0_301", not the parsed numbers.
  if (versionName != nullptr) {
    *versionName = chosen->subkeyName;
  }
  return true;
}

std::vector<JreCandidate> collectRegistryCandidates(const RuntimeWanted& wanted,
                                                    const platform::MachineRegistry& machine,
                                                    bool deferTests,
                                                    std::vector<PassedOverRuntime>* passedOver) {
  std::vector<JreCandidate> candidates;
  for (const RegistryRoot& root : kRegistryRoots) {
    // With bothKinds, kit and runtime roots are read alike; a favored provider is read even when
    // it is not allowed.
    const bool kindRead = wanted.bothKinds || kindWanted(wanted, root);
    const bool providerRead = providerAllowed(wanted, root) || providerFavored(wanted, root);
    if (kindRead && providerRead) {
      scanRegistryRoot(wanted, machine, root, candidates, deferTests, passedOver);
    } else {
      trace(wanted.trace, [&] {
        // The kind is checked first, so when both checks fail the message names the kind.
        return platform::rootTraceName(root.path) + ": not read, its " +
               (kindRead ? "provider is not allowed" : "kind is not wanted");
      });
    }
  }
  return candidates;
}

void scanRegistryRoot(const RuntimeWanted& wanted, const platform::MachineRegistry& machine,
                      const RegistryRoot& root, std::vector<JreCandidate>& candidates,
                      bool deferTests, std::vector<PassedOverRuntime>* passedOver) {
  platform::RegistryKey key;
  if (!key.open(machine, root.path)) {
    trace(wanted.trace, [&] { return platform::rootTraceName(root.path) + ": not present"; });
    return;
  }
  // The names are listed before any version key is opened, in the order the
  // registry gives them; the first index that fails ends the list.
  std::vector<std::string> names;
  std::string name;
  for (std::uint32_t index = 0; key.subkeyName(index, name); ++index) {
    names.push_back(name);
  }
  trace(wanted.trace, [&] {
    return platform::rootTraceName(root.path) + ": " + platform::versionCountText(names.size());
  });
  for (const std::string& subkeyName : names) {
    JavaVersion version;
    version.parse(subkeyName, 0);
    JavaHomeReading reading;
    if (!JavaVersion::inWindow(version, wanted.minimumVersion, wanted.maximumVersion)) {
      // The search never tests such a home; the trace and the missing-runtime
      // message show where it is.
      const auto registeredHome = [&] {
        // The lambda reads the JavaHome value only when passedOver or the trace asks for it, once
        // for each of them; an unreadable key or value gives an empty home.
        platform::RegistryKey versionKey;
        std::string javaHome;
        if (!versionKey.open(machine, root.path + subkeyName) ||
            !versionKey.readString("JavaHome", javaHome)) {
          javaHome.clear();
        }
        return javaHome;
      };
      if (passedOver != nullptr) {
        notePassedOver(*passedOver, subkeyName, registeredHome());
      }
      trace(wanted.trace, [&] {
        const std::string javaHome = registeredHome();
        if (!javaHome.empty()) {
          // reading serves only this trace line, so marking the home as untested changes nothing
          // else.
          reading.home = javaHome + " (not tested)";
        }
        return describeEntry(root, subkeyName, version, reading) +
               ": rejected, outside the window " + numbersText(wanted.minimumVersion) + " to " +
               numbersText(wanted.maximumVersion);
      });
      continue;
    }
    // Favor needs both a wanted kind and a favored provider, so a root read only because of
    // bothKinds never yields a favored candidate.
    const bool favored = kindWanted(wanted, root) && providerFavored(wanted, root);
    if (deferTests) {
      // A pending candidate has no home yet and serverVm false; selectCandidate fills both when it
      // tests the candidate.
      candidates.push_back(
          {version, {}, false, favored, JreCandidate::Test::Pending, &root, subkeyName});
      continue;
    }
    // Fills reading with the home, the VM library and, on failure, the rejection text that the
    // trace shows.
    if (!readJavaHome(wanted, machine, root, subkeyName, reading)) {
      trace(wanted.trace, [&] {
        return describeEntry(root, subkeyName, version, reading) + ": rejected, " +
               reading.rejection;
      });
      continue;
    }
    candidates.push_back({version, reading.home, reading.serverVm, favored,
                          JreCandidate::Test::Passed, &root, subkeyName});
    trace(wanted.trace, [&] {
      return describeEntry(root, subkeyName, version, reading) + ": candidate, favored " +
             yesNo(favored) + ", server VM " + yesNo(reading.serverVm);
    });
  }
}

bool readJavaHome(const RuntimeWanted& wanted, const platform::MachineRegistry& machine,
                  const RegistryRoot& root, const std::string& subkeyName,
                  JavaHomeReading& reading) {
  platform::RegistryKey key;
  // The root path and the subkey name are joined as they stand.
  if (!key.open(machine, root.path + subkeyName)) {
    reading.rejection = "key unreadable";
    return false;
  }
  std::string javaHome;
  if (!key.readString("JavaHome", javaHome)) {
    reading.rejection = "no JavaHome value";
    return false;
  }
  // A value that holds only a NUL would make the home the root folder of
  // the current drive; it registers nothing.
  if (javaHome.empty()) {
    reading.rejection = "JavaHome is empty";
    return false;
  }
  reading.home = javaHome;
  // A home without a trailing separator gets one, and a kit root with an embedded runtime then
  // points at the jre folder below it.
  if (reading.home.back() != platform::kDirSeparator) {
    reading.home += platform::kDirSeparator;
  }
  if (isKit(root) && root.embeddedRuntime) {
    reading.home += std::string("jre") + platform::kDirSeparator;
  }
  // Under FavorServer, roots flagged favorServerTestedAsDefault are tested with the default VM
  // type, and the server flag then comes from that default choice.
  const JvmType testedType =
      wanted.jvmType == JvmType::FavorServer && root.favorServerTestedAsDefault ? JvmType::Default
                                                                                : wanted.jvmType;
  bool serverVm = false;
  reading.vmLibrary = chooseJvmLibrary(reading.home, testedType, &serverVm);
  if (reading.vmLibrary.empty()) {
    reading.rejection = "no fitting VM library";
    return false;
  }
  // The library that will be loaded is the one the configured type picks,
  // which under FavorServer may differ from the one tested above.
  const std::string loaded = testedType == wanted.jvmType
                                 ? reading.vmLibrary
                                 : chooseJvmLibrary(reading.home, wanted.jvmType);
  // The processor check looks at the library that will actually be loaded, so a root tested as
  // Default still refuses a server library built for another processor.
  if (platform::builtForAnotherProcessor(loaded)) {
    reading.rejection = "VM library built for another processor";
    return false;
  }
  reading.serverVm = serverVm;
  return true;
}

void sortCandidates(std::vector<JreCandidate>& candidates, const RuntimeWanted& wanted) {
  // Favor ranks first only when both kinds are read; otherwise sorting ignores it.
  const bool byFavor = wanted.bothKinds;
  const bool byServer = wanted.jvmType == JvmType::FavorServer;
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&](const JreCandidate& a, const JreCandidate& b) {
                     if (byFavor && a.favored != b.favored) {
                       return a.favored;
                     }
                     if (byServer && a.serverVm != b.serverVm) {
                       return a.serverVm;
                     }
                     // The last key puts the higher version first, and stable_sort keeps registry
                     // order among equal versions. Deferred candidates all have serverVm false,
                     // but tests are never deferred under FavorServer, so the server key compares
                     // only tested candidates.
                     return JavaVersion::compare(a.version, b.version) > 0;
                   });
}

const JreCandidate* selectCandidate(std::vector<JreCandidate>& candidates,
                                    const RuntimeWanted& wanted,
                                    const platform::MachineRegistry* machine) {
  // A deferred candidate is tested once, the first time the choice meets it.
  const auto usable = [&](JreCandidate& candidate) {
    // A result is kept, so a candidate that failed under one preferred entry is skipped by later
    // entries and by the fallback loop without the registry being read again. Without a registry
    // object, a pending candidate fails.
    if (candidate.test == JreCandidate::Test::Pending) {
      JavaHomeReading reading;
      const bool passed = machine != nullptr && readJavaHome(wanted, *machine, *candidate.root,
                                                             candidate.subkeyName, reading);
      candidate.test = passed ? JreCandidate::Test::Passed : JreCandidate::Test::Failed;
      candidate.home = reading.home;
      candidate.serverVm = reading.serverVm;
    }
    return candidate.test == JreCandidate::Test::Passed;
  };
  // Entries are tried in their configured order, and for each one the candidates in sorted order:
  // the first entry that has any usable match wins, even if a later entry would match a higher
  // version.
  for (const std::string& entry : wanted.preferredVersions) {
    JavaVersion preferred;
    preferred.parse(entry, 0);
    for (JreCandidate& candidate : candidates) {
      if (JavaVersion::matchesPreferred(candidate.version, preferred) && usable(candidate)) {
        trace(wanted.trace, [&] {
          return "preferred version \"" + entry + "\" chose " + numbersText(candidate.version) +
                 " " + candidate.home;
        });
        return &candidate;
      }
    }
  }
  // The fallback is the first usable candidate in sorted order: the highest version within the
  // favor and server ranking.
  for (JreCandidate& candidate : candidates) {
    if (usable(candidate)) {
      trace(wanted.trace, [&] {
        return "no preferred version matched: the first sorted candidate " +
               numbersText(candidate.version) + " " + candidate.home;
      });
      return &candidate;
    }
  }
  // Every candidate failed its test.
  return nullptr;
}

}  // namespace launcher
