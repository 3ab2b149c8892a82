#include "jvm/java_vm.h"

#include "core/launcher_context.h"

namespace launcher {

// Placeholders until VM hosting lands: no library can be loaded yet.
bool loadJvmLibrary(LauncherContext& /*context*/) { return false; }

int runJavaThread(LauncherContext& /*context*/) { return -1; }

void destroyJavaVm(LauncherContext& context) {
  if (context.javaVm != nullptr) {
    context.javaVm->DestroyJavaVM();
    context.javaVm = nullptr;
  }
}

}  // namespace launcher
