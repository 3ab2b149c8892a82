#include "config/configuration.h"

#include "config/config_file.h"
#include "core/launcher_context.h"
#include "core/messages.h"
#include "core/trace.h"
#include "platform/text.h"

namespace launcher {

namespace {

JavaVersion readBound(const std::string& value, const JavaVersion& any, std::int32_t filler) {
  if (value == "any") {
    return any;
  }
  JavaVersion version;
  version.parse(value, filler);
  return version;
}

void readJvmSource(LauncherContext& context, const std::string& value) {
  if (!value.empty()) {
    context.bothKinds = value == "favor_JRE" || value == "favor_JDK";
  }
  context.jdkWanted = value == "favor_JDK" || value == "only_JDK" || value.empty();
  context.jreWanted = value == "favor_JRE" || value == "only_JRE" || value.empty();
}

void readVmProvider(LauncherContext& context, const std::string& value) {
  struct Row {
    const char* name;
    bool jrockitAllowed, jrockitFavored, sunAllowed, sunFavored;
  };
  static const Row rows[] = {
      {"jrockit", true, true, false, false},
      {"favor_sun", true, false, true, true},
      {"favor_jrockit", true, true, true, false},
      {"any", true, false, true, false},
  };
  for (const Row& row : rows) {
    if (platform::equalsIgnoringCase(value, row.name)) {
      context.jrockitAllowed = row.jrockitAllowed;
      context.jrockitFavored = row.jrockitFavored;
      context.sunAllowed = row.sunAllowed;
      context.sunFavored = row.sunFavored;
      return;
    }
  }
}

// "JRE Path" may live in the per-user copy, where the missing-runtime dialog
// stores the folder the user picked; a service never reads that copy. The
// copy names a library the launcher loads, so one that another user could
// have written is not read at all: the start goes on as if it were absent,
// and the user learns why.
std::string readJrePath(const LauncherContext& context, platform::ProfileFile& configFile) {
  if (isNtPlatform() && !context.serviceMode) {
    const std::string perUserPath = getPerUserConfigPath(context, false);
    const platform::TrustVerdict verdict =
        perUserPath.empty() ? platform::TrustVerdict{} : checkPerUserConfig(perUserPath);
    switch (verdict.trust) {
      case platform::Trust::Trusted:
        trace(context.traceDecisions,
              [&] { return "JRE Path comes from the per-user configuration file " + perUserPath; });
        return readSetting(perUserPath, keys::kJrePath);
      case platform::Trust::Refused:
        trace(context.traceDecisions, [&] {
          return "the per-user configuration file " + perUserPath +
                 " is not used: " + verdict.reason;
        });
        printError(formatText(loadMessage(MessageId::PerUserConfigRefused), perUserPath.c_str(),
                              verdict.reason.c_str()));
        break;
      case platform::Trust::Missing:
        break;
    }
  }
  return readSetting(configFile, keys::kJrePath);
}

void traceValue(const LauncherContext& context, const ConfigKey& key, const std::string& value) {
  trace(context.traceDecisions,
        [&] { return std::string("[") + key.section + "] " + key.name + " = \"" + value + "\""; });
}

}  // namespace

bool readConfiguration(LauncherContext& context) {
  platform::ProfileFile* file = openConfigFile(context);
  if (file == nullptr) {
    return false;
  }
  const std::string& path = file->path();
  trace(context.traceDecisions, [&] { return "configuration file: " + path; });
  if (!checkConfigFile(path)) {
    return false;
  }
  // Every value read, as read, goes to the trace.
  const auto setting = [&](const ConfigKey& key) {
    std::string value = readSetting(*file, key);
    traceValue(context, key, value);
    return value;
  };
  context.minimumVersion =
      readBound(setting(keys::kMinimumVersion), JavaVersion::openLowerBound(), 0);
  context.maximumVersion = readBound(setting(keys::kMaximumVersion), JavaVersion::openUpperBound(),
                                     JavaVersion::kOpenFiller);
  context.serviceMode = setting(keys::kApplicationType) == "service";
  context.preferredVersions = splitList(setting(keys::kPreferredVersions), ";");
  context.productCode = setting(keys::kProductCode);
  context.productName = setting(keys::kProductName);
  context.configuredJrePath = readJrePath(context, *file);
  traceValue(context, keys::kJrePath, context.configuredJrePath);

  const std::string jvmType = setting(keys::kJvmType);
  context.jvmType = jvmType == "server"         ? JvmType::Server
                    : jvmType == "favor_server" ? JvmType::FavorServer
                                                : JvmType::Default;
  readJvmSource(context, setting(keys::kJvmSource));
  readVmProvider(context, setting(keys::kVmProvider));

  context.mainClass = setting(keys::kMainClass);
  // "Main Jar" came after the other keys: the trace names it only when it
  // is given, so that the trace of a configuration without it stays as it was.
  context.mainJar = readSetting(*file, keys::kMainJar);
  if (!context.mainJar.empty()) {
    traceValue(context, keys::kMainJar, context.mainJar);
  }
  if (context.mainClass.empty() && context.mainJar.empty()) {
    printError(loadMessage(MessageId::NoMainClass));
    return false;
  }
  platform::replaceSingleBytes(context.mainClass, '.', '/');

  context.failureCheck = platform::equalsIgnoringCase(setting(keys::kFailureCheck), "Yes");
  context.overrideWorkingDir =
      platform::equalsIgnoringCase(setting(keys::kOverrideWorkingDir), "Yes");
  context.systemPath = setting(keys::kSystemPath);
  context.libraryPath = setting(keys::kLibraryPath);
  return true;
}

std::vector<std::string> splitList(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  if (separator.empty()) {
    return {text};
  }
  std::size_t start = 0;
  for (std::size_t found = text.find(separator); found != std::string::npos;
       found = text.find(separator, start)) {
    pieces.push_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace launcher
