// The launcher's state for one run: owned by main, filled by the start-up
// sequence, used by the run step, and torn down by the owners at its end.
//
//   LauncherContext context;
//   int result = context.initialize() ? context.run() : -1;
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive_plan.h"
#include "config/settings.h"
#include "core/jvm_type.h"
#include "instance/instance_link.h"
#include "jvm/java_vm_access.h"
#include "options/java_command.h"
#include "platform/shared_memory.h"
#include "platform/thread.h"
#include "runtime/java_version.h"

// The VM's interfaces as jni.h names them in C++. Only src/jvm, which calls
// into the VM, includes jni.h; everyone else passes these pointers along.
struct JavaVM_;
struct JNIEnv_;

namespace launcher {

struct SingleInstanceBlock;

struct LauncherContext {
  LauncherContext() = default;
  ~LauncherContext() = default;
  LauncherContext(const LauncherContext&) = delete;
  LauncherContext& operator=(const LauncherContext&) = delete;
  LauncherContext(LauncherContext&&) = delete;
  LauncherContext& operator=(LauncherContext&&) = delete;

  // The start-up sequence. False means the start failed (its diagnostic is
  // printed); true means run() goes on, also for a second instance.
  bool initialize();

  // The run step: 0 when the Java program's main thread ended cleanly, -1 on
  // a failure, or a first instance's answer in a second instance.
  int run();

  // The configuration of this start, read once; the fields below that
  // hold configured values are set from it.
  Settings settings;
  JvmType jvmType = JvmType::Default;
  std::string jvmLibraryPath;
  JavaVM_* javaVm = nullptr;
  JNIEnv_* jniEnv = nullptr;
  std::string mainClass;
  // "Main Jar": first on the class path, and the source of the main class
  // when "Main Class" is not given (mainClass then stays empty until the
  // Java thread has read the jar's manifest).
  std::string mainJar;
  // The module of the main class ("Main Module", or the module part of a
  // "Main Class" written module/class as for java -m); empty for a main
  // class on the class path. mainClass may then be empty until the Java
  // thread has read the class the module's descriptor names.
  std::string mainModule;
  // What the java command's own options among the VM parameters asked for.
  JavaCommandOptions javaCommand;
  JavaVersion minimumVersion;
  JavaVersion maximumVersion;
  std::vector<std::string> arguments;
  bool serviceMode = false;
  bool jdkWanted = false;
  bool jreWanted = false;
  bool bothKinds = true;
  bool jrockitAllowed = false;
  bool sunAllowed = true;
  bool jrockitFavored = false;
  bool sunFavored = true;
  std::string productName;
  std::string productCode;
  std::vector<std::string> vmOptions;
  std::vector<std::string> preferredVersions;
  std::string configuredJrePath;
  std::string libraryPath;
  SingleInstanceBlock* sharedBlock = nullptr;
  platform::SharedMemory mappingHandle;
  platform::Thread listenerThread;
  // The rest of single-instance mode: how this start reaches the others.
  InstanceLink instanceLink;
  bool isFirstInstance = false;
  bool singleInstance = false;
  std::string outputFile;
  std::string errorFile;
  std::string systemPath;
  bool failureCheck = false;
  // "Fail On Exception": an exception that escapes main ends the start
  // with 1, as with the java command; mainThrew says that one did.
  bool failOnException = false;
  bool mainThrew = false;
  bool overrideWorkingDir = false;
  std::uint32_t javaThreadStackSize = 0;
  // JNI_CreateJavaVM and JNI_GetDefaultJavaVMInitArgs of the loaded library;
  // src/jvm/java_vm.cpp calls them with their JNI types.
  void* createJavaVmEntry = nullptr;
  void* getDefaultInitArgsEntry = nullptr;
  // Set from the environment at the start: write the decision trace.
  bool traceDecisions = false;
  // How threads other than the Java thread reach the VM.
  JavaVmAccess javaVmAccess;
  // The version under which the registered runtime search found the chosen
  // runtime; empty when another source gave it.
  std::string registeredVersion;
  // What this start does with the class-data archive.
  ClassDataArchivePlan classDataArchive;
  // One step of the teardown, taken when its owner goes. The owners below
  // are declared in the reverse of their teardown order, after everything
  // they let go of, so that every way out of a start, early or late, tears
  // down alike:
  //   1. the VM: destroying it waits for the Java program's threads, which
  //      may still be served by the single-instance listener;
  //   2. the class-data archive, which the VM writes while it is destroyed;
  //   3. the VM access: threads that waited for a VM that never came are
  //      let go here at the latest;
  //   4. single-instance mode: the listener and its request workers, the
  //      link and the shared block.
  class TeardownStep {
  public:
    using Step = void (*)(LauncherContext& context);
    TeardownStep(LauncherContext& context, Step step) : context_(context), step_(step) {}
    ~TeardownStep() { step_(context_); }
    TeardownStep(const TeardownStep&) = delete;
    TeardownStep& operator=(const TeardownStep&) = delete;
    TeardownStep(TeardownStep&&) = delete;
    TeardownStep& operator=(TeardownStep&&) = delete;

  private:
    LauncherContext& context_;
    Step step_;
  };

private:
  bool askForRuntime();
  void applyWorkingDirectoryOverride();

  static void endSingleInstance(LauncherContext& context);
  static void closeVmAccess(LauncherContext& context);
  static void concludeClassDataArchive(LauncherContext& context);
  static void destroyVm(LauncherContext& context);

  // Set when the VM is destroyed: whether one was created.
  bool vmRan_ = false;

  TeardownStep singleInstanceEnd_{*this, endSingleInstance};
  TeardownStep vmAccessEnd_{*this, closeVmAccess};
  TeardownStep classDataArchiveEnd_{*this, concludeClassDataArchive};
  TeardownStep vmEnd_{*this, destroyVm};
};

}  // namespace launcher
