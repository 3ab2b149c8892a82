// The launcher's state for one run: owned by main, filled by the start-up
// sequence, used by the run step, and torn down by its destructor.
//
//   LauncherContext context;
//   int result = context.initialize() ? context.run() : -1;
#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/shared_memory.h"
#include "platform/thread.h"
#include "runtime/java_version.h"

namespace launcher {

enum class JvmType : std::int32_t { Default = 0, Server = 1, FavorServer = 2 };

struct SingleInstanceBlock;

using CreateJavaVmFunction = jint(JNICALL*)(JavaVM**, void**, void*);
using GetDefaultInitArgsFunction = jint(JNICALL*)(void*);

struct LauncherContext {
  LauncherContext() = default;
  ~LauncherContext();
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

  JvmType jvmType = JvmType::Default;
  std::string jvmLibraryPath;
  JavaVM* javaVm = nullptr;
  JNIEnv* jniEnv = nullptr;
  std::string mainClass;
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
  bool isFirstInstance = false;
  bool singleInstance = false;
  std::string outputFile;
  std::string errorFile;
  std::string systemPath;
  bool failureCheck = false;
  bool overrideWorkingDir = false;
  std::uint32_t javaThreadStackSize = 0;
  CreateJavaVmFunction createJavaVmEntry = nullptr;
  GetDefaultInitArgsFunction getDefaultInitArgsEntry = nullptr;
  // Set from the environment at the start: write the decision trace.
  bool traceDecisions = false;

private:
  bool askForRuntime();
  void applyWorkingDirectoryOverride();
};

// The state of service mode. The service callbacks receive no argument of
// their own, so they reach it through the one process-wide pointer below.
struct ServiceStatus {
  std::uint32_t serviceType = 0;
  std::uint32_t currentState = 0;
  std::uint32_t controlsAccepted = 0;
  std::uint32_t win32ExitCode = 0;
  std::uint32_t serviceSpecificExitCode = 0;
  std::uint32_t checkPoint = 0;
  std::uint32_t waitHint = 0;
};

struct ServiceState {
  LauncherContext* context = nullptr;
  std::string serviceName;
  ServiceStatus status;
  std::uintptr_t statusHandle = 0;
};

// Set by main for the whole run; read only by the service callbacks.
extern ServiceState* serviceState;

}  // namespace launcher
