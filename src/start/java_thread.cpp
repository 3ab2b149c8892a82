#include "start/java_thread.h"

#include <algorithm>
#include <cstdint>

#include "instance/service.h"
#include "jvm/java_vm.h"
#include "jvm/main_call.h"
#include "options/program_command.h"
#include "platform/thread.h"
#include "start/launcher_context.h"

namespace launcher {

namespace {

// The thread that creates the VM runs the VM's own start-up on its stack
// before the VM checks -Xss. A stack as small as -Xss16k asks for overflows
// in there (the VM refuses such sizes itself, from 136k on current
// runtimes), so the thread never gets less than this.
constexpr std::uint32_t kMinimumJavaThreadStack = 256 * 1024;

}  // namespace

int runJavaThread(LauncherContext& context) {
  std::uint32_t& requested = context.program.javaThreadStackSize;
  if (requested == 0) {
    requested = queryDefaultStackSize(context.vm);
  }
  const std::uint32_t stackSize = requested == 0 ? 0 : std::max(requested, kMinimumJavaThreadStack);
  platform::Thread thread;
  if (thread.start(ownJavaThreadMain, &context, stackSize)) {
    return thread.join();
  }
  // Without a thread of its own the VM is hosted on this one, with this
  // thread's stack. It may be the process's first thread, which the VM
  // must then not be told is never used for Java, as the launcher kind of
  // the java command tells it.
  return javaThreadMain(&context);
}

int ownJavaThreadMain(void* argument) {
  auto* context = static_cast<LauncherContext*>(argument);
  if (context != nullptr) {
    addLauncherKind(context->program.vmOptions);
  }
  return javaThreadMain(argument);
}

int javaThreadMain(void* argument) {
  auto* context = static_cast<LauncherContext*>(argument);
  if (context == nullptr || !createJavaVm(context->settings, context->program, context->vm)) {
    return 1;
  }
  noteVmCreated(context->settings);
  return invokeMainClass(context->settings, context->program, context->vm) ? 0 : 1;
}

}  // namespace launcher
