#include "runtime/runtime_sources.h"

#include "config/config_file.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace launcher {

bool findPrivateRuntime(const LauncherContext& /*context*/, std::string& home) {
  std::string modulePath;
  if (!getModulePath(modulePath)) {
    return false;
  }
  const std::size_t separator = findLastSingleByte(modulePath, platform::kDirSeparator);
  const std::string folder =
      separator == std::string::npos ? std::string() : modulePath.substr(0, separator + 1);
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
