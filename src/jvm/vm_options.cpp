#include "jvm/vm_options.h"

#include <vector>

#include "config/config_file.h"
#include "config/keys.h"
#include "core/launcher_context.h"
#include "core/messages.h"
#include "jvm/vm_parameters.h"
#include "platform/environment.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace launcher {

namespace {

// The VM library lies three levels below the home on both platforms
// (bin\client\jvm.dll, lib/server/libjvm.so).
std::string runtimeHome(const LauncherContext& context) {
  return removeTrailingComponents(context.jvmLibraryPath, 3);
}

void appendListEntry(std::string& list, const std::string& entry) {
  if (!list.empty() && list.back() != platform::kPathListSeparator) {
    list += platform::kPathListSeparator;
  }
  list += entry;
}

// The configured Library Path, the executable's folder, the current folder,
// the inherited native library search path and the runtime's lib folder, as
// separate entries: a separator is put at every join that lacks one.
std::string composeLibraryPath(const LauncherContext& context) {
  std::string value = context.libraryPath;
  std::string modulePath;
  if (getModulePath(modulePath)) {
    appendListEntry(value, platform::upToLastSeparator(modulePath));
  }
  appendListEntry(value, ".");
  appendListEntry(value, std::string("%") + platform::kLibrarySearchVariable + "%");
  appendListEntry(value, runtimeHome(context) + platform::kDirSeparator + "lib");
  return value;
}

}  // namespace

void expandEnvironment(std::string& text) { platform::expandEnvironment(text); }

std::string removeTrailingComponents(const std::string& path, int count) {
  std::string result = path;
  for (int i = 0; i < count; ++i) {
    const std::size_t separator = platform::findLastSingleByte(result, platform::kDirSeparator);
    if (separator != std::string::npos) {
      result.erase(separator);
    }
  }
  return result;
}

void prepareEnvironment(LauncherContext& context) {
  platform::setEnvironmentVariable("QV_JVM_PATH", context.jvmLibraryPath);
  platform::setEnvironmentVariable("QV_JVM_HOME", runtimeHome(context));

  // The library path is expanded before the program search path changes, so
  // its references see what the launcher inherited.
  if (!context.libraryPath.empty()) {
    context.libraryPath = composeLibraryPath(context);
    expandEnvironment(context.libraryPath);
    context.vmOptions.push_back("-Djava.library.path=" + context.libraryPath);
  }

  std::string searchPath = context.systemPath;
  appendListEntry(searchPath, std::string("%") + platform::kProgramSearchVariable + "%");
  appendListEntry(searchPath, runtimeHome(context) + platform::kDirSeparator + "bin");
  expandEnvironment(searchPath);
  platform::setEnvironmentVariable(platform::kProgramSearchVariable, searchPath);
}

void buildVmOptions(LauncherContext& context) {
  std::string configPath;
  if (!getConfigFilePath(configPath)) {
    return;
  }
  const std::string classPath = readSetting(configPath, keys::kClassPath);
  if (classPath.empty()) {
    printError(loadMessage(MessageId::NoClassPath));
    return;
  }
  std::vector<std::string> options{"-Djava.class.path=" + classPath};
  splitVmParameters(readSetting(configPath, keys::kVmParameters), context, options);
  // Expansion comes after the split, so a value with blanks stays one option.
  for (std::string& option : options) {
    expandEnvironment(option);
    context.vmOptions.push_back(option);
  }
  context.outputFile = readSetting(configPath, keys::kOutputFile);
  if (!context.outputFile.empty()) {
    expandEnvironment(context.outputFile);
  }
  context.errorFile = readSetting(configPath, keys::kErrorFile);
  if (!context.errorFile.empty()) {
    expandEnvironment(context.errorFile);
  }
}

}  // namespace launcher
