#include "start/launcher_context.h"

#include "archive/class_data_archive.h"
#include "config/config_file.h"
#include "config/configuration.h"
#include "core/launcher_version.h"
#include "core/messages.h"
#include "core/trace.h"
#include "instance/service.h"
#include "instance/service_state.h"
#include "jvm/java_vm.h"
#include "options/vm_options.h"
#include "platform/environment.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "runtime/runtime_sources.h"
#include "start/command_line.h"
#include "start/java_thread.h"
#include "ui/missing_runtime_dialog.h"
#include "ui/splash_screen.h"

namespace launcher {

ServiceState* serviceState = nullptr;

void LauncherContext::destroyVm(LauncherContext& context) {
  context.vmRan_ = context.vm.javaVm != nullptr;
  destroyJavaVm(context.vm);
}

void LauncherContext::concludeClassDataArchive(LauncherContext& context) {
  finishClassDataArchive(context.classDataArchive, context.vmRan_);
}

void LauncherContext::closeVmAccess(LauncherContext& context) { context.vm.javaVmAccess.close(); }

void LauncherContext::endSingleInstance(LauncherContext& context) {
  if (context.instance.singleInstance) {
    tearDownSingleInstance(context.instance);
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
  settings.traceDecisions = traceRequested();
  // A trace that users send in says first which launcher wrote it.
  trace(settings.traceDecisions, [] { return std::string("launcher ") + kLauncherVersion; });
  fillArguments(program.arguments);
  if (!readStartSettings(settings) || !setUpSingleInstance(instance, settings, program.arguments,
                                                           vm.javaVmAccess, program.mainClass)) {
    return false;
  }
  if (instance.singleInstance && !instance.isFirstInstance) {
    return true;
  }
  publishLauncherHome(settings.executablePath);
  if (!readConfiguration(settings, wanted, program)) {
    return false;
  }
  if (program.overrideWorkingDir) {
    applyWorkingDirectoryOverride();
  }
  return searchRuntimeSources(settings, wanted, runtime) || askForRuntime();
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
  std::string findings = composeMissingRuntimeFindings(wanted, runtime);
  if (refuseMissingRuntimeInService(settings, findings)) {
    return true;  // the service reports the missing runtime to its manager
  }
  MissingRuntimeDialog dialog(composeMissingRuntimeMessage(wanted), wanted.jvmType,
                              std::move(findings));
  if (dialog.showModal() != 1) {
    return false;
  }
  runtime.jvmLibraryPath = dialog.chosenJvmLibrary();
  const bool perUser = isNtPlatform() && !settings.serviceMode;
  const std::string target = perUser ? getPerUserConfigPath(settings, true) : settings.configPath;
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
  } else {
    printUserNote(formatText(loadMessage(MessageId::NoPerUserFolder), chosen.c_str(),
                             platform::kPerUserBaseVariables));
  }
  return true;
}

int LauncherContext::run() {
  if (instance.singleInstance && !instance.isFirstInstance) {
    return waitForFirstInstance(instance);
  }
  // A run that never reached main has no VM for other threads to call.
  const AccessCloserUnlessOpen accessCloser(vm.javaVmAccess);
  prepareEnvironment(settings, runtime, program);
  if (!loadJvmLibrary(runtime.jvmLibraryPath, vm) ||
      !buildVmOptionList(
          settings, runtime, [this] { return runtimeIsJava9OrLater(vm); }, program,
          classDataArchive)) {
    return -1;
  }
  showSplashScreen(settings, runtime, program);
  const int exitCode = runJavaThread(*this);
  if (exitCode != 0) {
    return -1;
  }
  // The java command ends with 1 when main ended by throwing; the launcher
  // does so only when asked.
  return program.failOnException && vm.mainThrew ? 1 : 0;
}

ServiceProgram serviceProgramOf(LauncherContext& context) {
  ServiceProgram program;
  program.run = [&context](const std::vector<std::string>& startArguments) {
    std::vector<std::string>& arguments = context.program.arguments;
    arguments.insert(arguments.end(), startArguments.begin(), startArguments.end());
    return context.run();
  };
  program.javaVmAccess = &context.vm.javaVmAccess;
  program.mainClass = &context.program.mainClass;
  program.executablePath = context.settings.executablePath;
  program.configPath = context.settings.configPath;
  program.runtimeFound = !context.runtime.jvmLibraryPath.empty();
  return program;
}

}  // namespace launcher
