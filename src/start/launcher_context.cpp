#include "start/launcher_context.h"

#include "archive/class_data_archive.h"
#include "config/config_file.h"
#include "config/configuration.h"
#include "core/launcher_version.h"
#include "core/messages.h"
#include "core/service_state.h"
#include "core/trace.h"
#include "instance/service.h"
#include "instance/single_instance.h"
#include "jvm/java_thread.h"
#include "jvm/java_vm.h"
#include "options/vm_options.h"
#include "platform/environment.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "runtime/runtime_sources.h"
#include "start/command_line.h"
#include "ui/missing_runtime_dialog.h"
#include "ui/splash_screen.h"

namespace launcher {

ServiceState* serviceState = nullptr;

void LauncherContext::destroyVm(LauncherContext& context) {
  context.vmRan_ = context.javaVm != nullptr;
  destroyJavaVm(context);
}

void LauncherContext::concludeClassDataArchive(LauncherContext& context) {
  finishClassDataArchive(context.classDataArchive, context.vmRan_);
}

void LauncherContext::closeVmAccess(LauncherContext& context) { context.javaVmAccess.close(); }

void LauncherContext::endSingleInstance(LauncherContext& context) {
  if (context.singleInstance) {
    tearDownSingleInstance(context);
  }
}

namespace {

// Closes the VM access when the run step ends without a VM, whichever way
// it ends, so that threads waiting for the VM are let go at once.
class AccessCloserUnlessOpen {
public:
  explicit AccessCloserUnlessOpen(JavaVmAccess& access) : access_(access) {}
  ~AccessCloserUnlessOpen() {
    if (!access_.isOpen()) {
      access_.close();
    }
  }
  AccessCloserUnlessOpen(const AccessCloserUnlessOpen&) = delete;
  AccessCloserUnlessOpen& operator=(const AccessCloserUnlessOpen&) = delete;
  AccessCloserUnlessOpen(AccessCloserUnlessOpen&&) = delete;
  AccessCloserUnlessOpen& operator=(AccessCloserUnlessOpen&&) = delete;

private:
  JavaVmAccess& access_;
};

}  // namespace

bool LauncherContext::initialize() {
  traceDecisions = traceRequested();
  // A trace that users send in says first which launcher wrote it.
  trace(traceDecisions, [] { return std::string("launcher ") + kLauncherVersion; });
  fillArguments(*this);
  if (!readStartSettings(*this) || !setUpSingleInstance(*this)) {
    return false;
  }
  if (singleInstance && !isFirstInstance) {
    return true;
  }
  publishLauncherHome(settings.executablePath);
  if (!readConfiguration(*this)) {
    return false;
  }
  if (overrideWorkingDir) {
    applyWorkingDirectoryOverride();
  }
  return searchRuntimeSources(*this) || askForRuntime();
}

// Relative paths in the configuration and in the runtime search resolve
// against the executable's folder from here on.
void LauncherContext::applyWorkingDirectoryOverride() {
  std::string folder;
  if (platform::parentFolder(settings.executablePath, folder)) {
    platform::setCurrentDirectory(folder);
  }
}

// No source yielded a VM library: the user may pick a runtime folder, which
// is remembered for the next start (per user, except for a service).
bool LauncherContext::askForRuntime() {
  if (refuseMissingRuntimeInService(*this)) {
    return true;  // the service reports the missing runtime to its manager
  }
  MissingRuntimeDialog dialog(composeMissingRuntimeMessage(*this), jvmType);
  if (dialog.showModal() != 1) {
    return false;
  }
  jvmLibraryPath = dialog.chosenJvmLibrary();
  const bool perUser = isNtPlatform() && !serviceMode;
  const std::string target = perUser ? getPerUserConfigPath(*this, true) : settings.configPath;
  // "JRE Path" is read with its %NAME% references expanded, and the
  // configuration file has no way to say a plain "%": a folder whose name
  // would expand is used for this start only, or the next start would
  // take another folder. (The folder ends in a separator and starts with
  // one or a drive, so the reader's trimming never touches it.)
  const std::string& chosen = dialog.chosenFolder();
  std::string readBack = chosen;
  platform::expandEnvironment(readBack);
  if (readBack != chosen) {
    printUserNote(
        formatText(loadMessage(MessageId::FolderNotRemembered), chosen.c_str(), readBack.c_str()));
  } else if (!target.empty()) {
    // Without a per-user folder nothing is remembered: the launcher's own
    // file is shared by every user of the machine.
    if (writeJrePath(target, chosen, perUser)) {
      settings.jrePath = chosen;
      settings.jrePathFile = target == settings.configPath ? std::string() : target;
    }
  }
  return true;
}

int LauncherContext::run() {
  if (singleInstance && !isFirstInstance) {
    return waitForFirstInstance(*this);
  }
  // A run that never reached main has no VM for other threads to call.
  const AccessCloserUnlessOpen accessCloser(javaVmAccess);
  prepareEnvironment(*this);
  if (!loadJvmLibrary(*this) || !buildVmOptionList(*this)) {
    return -1;
  }
  showSplashScreen(*this);
  const int exitCode = runJavaThread(*this);
  if (exitCode != 0) {
    return -1;
  }
  // The java command ends with 1 when main ended by throwing; the launcher
  // does so only when asked.
  return failOnException && mainThrew ? 1 : 0;
}

}  // namespace launcher
