#include "runtime/runtime_sources.h"

#include "core/trace.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/trust.h"
#include "runtime/registry_search.h"

namespace launcher {

bool searchRuntimeSources(const Settings& settings, const RuntimeWanted& wanted,
                          ChosenRuntime& chosen) {
  const bool tracing = settings.traceDecisions;
  // Takes the VM library of `home` when it has one, and tells the trace.
  const auto tryHome = [&](const char* source, const std::string& home) {
    chosen.jvmLibraryPath = chooseJvmLibrary(home, wanted.jvmType);
    trace(tracing, [&] {
      return std::string("source ") + source + ": home " + home + ", " +
             (chosen.jvmLibraryPath.empty() ? "no fitting VM library"
                                            : "VM library " + chosen.jvmLibraryPath);
    });
    return !chosen.jvmLibraryPath.empty();
  };
  // %JAVA_HOME% and the like stand for their values. A value that expands
  // to nothing is no folder: with a separator added it would name the root.
  std::string home = settings.jrePath;
  platform::expandEnvironment(home);
  bool found = false;
  UnusedJrePath& unused = chosen.unusedJrePath;
  unused = UnusedJrePath{};
  unused.configured = settings.jrePath;
  unused.file = settings.jrePathFile.empty() ? settings.configPath : settings.jrePathFile;
  if (home.empty()) {
    trace(tracing, [] { return "source JRE Path: not configured"; });
  } else {
    if (home.back() != platform::kDirSeparator) {
      home += platform::kDirSeparator;
    }
    // A per-user file is the user's own, but the folder it names may not
    // be: started with another user's environment (as sudo -E keeps it),
    // root would load that user's library. Such a folder must pass the
    // trust rule from the root of the file system down.
    const platform::TrustVerdict verdict =
        settings.jrePathFile.empty()
            ? platform::TrustVerdict{platform::Trust::Trusted, {}}
            : platform::checkTrusted(home, home, platform::PathKind::Folder);
    if (verdict.trust == platform::Trust::Refused) {
      trace(tracing,
            [&] { return "source JRE Path: home " + home + " left out, " + verdict.reason; });
      unused.reason = UnusedJrePath::Reason::LeftOut;
      unused.trustReason = verdict.reason;
    } else {
      found = tryHome("JRE Path", home);
      if (!found) {
        // Asked without its separator, the folder's own entry answers on
        // both homes.
        const bool folderThere = platform::fileExists(home.substr(0, home.size() - 1));
        unused.reason =
            folderThere ? UnusedJrePath::Reason::NoVmLibrary : UnusedJrePath::Reason::NoFolder;
      }
    }
    unused.expanded = home;
  }
  if (!found) {
    if (findPrivateRuntime(settings.executablePath, home)) {
      found = tryHome("private runtime", home);
    } else {
      trace(tracing, [] { return "source private runtime: none beside the executable"; });
    }
  }
  if (!found) {
    chosen.passedOver.clear();
    if (findRegistryRuntime(wanted, home, &chosen.registeredVersion, &chosen.passedOver)) {
      found = tryHome("registered runtimes", home);
    } else {
      trace(tracing, [] { return "source registered runtimes: none usable"; });
    }
  }
  trace(tracing, [&] {
    return found ? "chosen VM library: " + chosen.jvmLibraryPath
                 : std::string("no VM library found");
  });
  return found;
}

bool findPrivateRuntime(const std::string& executablePath, std::string& home) {
  const std::string& modulePath = executablePath;
  if (modulePath.empty()) {
    return false;
  }
  const std::string folder = platform::upToLastSeparator(modulePath);
  for (const std::string& candidate : {folder, folder + "jre" + platform::kDirSeparator}) {
    if (platform::fileExists(candidate + platform::runtimeMarkerLocation())) {
      home = candidate;
      return true;
    }
  }
  return false;
}

std::string chooseJvmLibrary(const std::string& home, JvmType jvmType, bool* isServer) {
  const auto found = [&](const char* vmKind) {
    return platform::fileExists(home + platform::vmLibraryLocation(vmKind));
  };
  const auto result = [&](const char* vmKind) {
    if (isServer != nullptr) {
      *isServer = std::string(vmKind) == "server";
    }
    return home + platform::vmLibraryLocation(vmKind);
  };
  if (jvmType != JvmType::Default && found("server")) {
    return result("server");
  }
  if (jvmType == JvmType::Server) {
    return {};
  }
  // The server VM comes after the client kinds: a plain request prefers the
  // lighter VM where a runtime ships both.
  for (const char* vmKind : {"client", "classic", "hotspot", "server", "jrockit"}) {
    if (found(vmKind)) {
      return result(vmKind);
    }
  }
  return {};
}

}  // namespace launcher
