#include "jvm/java_thread.h"

#include <algorithm>
#include <cstdint>

#include "core/messages.h"
#include "instance/service.h"
#include "jvm/java_command_reports.h"
#include "jvm/java_strings.h"
#include "jvm/java_vm.h"
#include "jvm/main_jar.h"
#include "jvm/redirection.h"
#include "options/program_command.h"
#include "platform/process.h"
#include "platform/text.h"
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
  if (context.javaThreadStackSize == 0) {
    context.javaThreadStackSize = queryDefaultStackSize(context);
  }
  const std::uint32_t stackSize =
      context.javaThreadStackSize == 0
          ? 0
          : std::max(context.javaThreadStackSize, kMinimumJavaThreadStack);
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
    addLauncherKind(*context);
  }
  return javaThreadMain(argument);
}

int javaThreadMain(void* argument) {
  auto* context = static_cast<LauncherContext*>(argument);
  if (context == nullptr || !createJavaVm(*context)) {
    return 1;
  }
  noteVmCreated(*context);
  return invokeMainClass(*context) ? 0 : 1;
}

namespace {

// Names the class path the VM searched for the main class (of several
// class-path options, the last one counts) and the folder its relative
// entries stand in: a program started from another folder than usual finds
// no class, and nothing else would tell the user why.
std::string classPathSearched(const LauncherContext& context) {
  const std::string prefix = "-Djava.class.path=";
  std::string classPath;
  for (const std::string& option : context.vmOptions) {
    if (option.compare(0, prefix.size(), prefix) == 0) {
      classPath = option.substr(prefix.size());
    }
  }
  return formatText(loadMessage(MessageId::ClassPathSearched), classPath.c_str(),
                    platform::currentDirectory().c_str());
}

bool callMain(LauncherContext& context, jclass mainClass);

// Finds the main class and calls main; false when it could not be called.
// A start that the java command's options end (-version) ends here, as
// cleanly as a main that returned.
bool callMainMethod(LauncherContext& context) {
  JNIEnv* env = context.jniEnv;
  if (!printJavaCommandReports(context)) {
    return true;
  }
  if (!context.mainModule.empty()) {
    // Named with dots, as Class.forName takes it; kept with slashes for the
    // launcher's other threads, whose FindClass reaches the module's classes
    // through the system class loader that defines them.
    std::string className = context.mainClass;
    platform::replaceSingleBytes(className, '/', '.');
    const jclass mainClass = findModuleMainClass(env, context.mainModule, className);
    if (mainClass == nullptr) {
      return false;
    }
    platform::replaceSingleBytes(className, '.', '/');
    context.mainClass = className;
    return callMain(context, mainClass);
  }
  // Without a configured main class the main jar names it. It is kept for
  // the launcher's other threads, which reach the class only once main runs.
  if (context.mainClass.empty()) {
    std::string manifestClass;
    if (!readManifestMainClass(env, context.mainJar, manifestClass)) {
      return false;
    }
    platform::replaceSingleBytes(manifestClass, '.', '/');
    context.mainClass = manifestClass;
  }
  // The name goes through a Java string so that 8-bit text reaches
  // FindClass in the modified UTF-8 the VM expects.
  const jstring className = toJavaString(env, context.mainClass);
  if (className == nullptr) {
    printError(formatText(loadMessage(MessageId::MainClassLoadFailed), context.mainClass.c_str()));
    return false;
  }
  jclass mainClass = nullptr;
  {
    const StringUtfChars name(env, className);
    if (name.get() == nullptr) {
      env->ExceptionDescribe();
      return false;
    }
    mainClass = env->FindClass(name.get());
    if (mainClass == nullptr) {
      env->ExceptionDescribe();
      printErrorWithReason(formatText(loadMessage(MessageId::MainClassNotFound), name.get()),
                           classPathSearched(context));
      return false;
    }
  }
  return callMain(context, mainClass);
}

// Calls the main class's main; false when it could not be called.
bool callMain(LauncherContext& context, jclass mainClass) {
  JNIEnv* env = context.jniEnv;
  const jmethodID mainMethod = env->GetStaticMethodID(mainClass, "main", "([Ljava/lang/String;)V");
  if (mainMethod == nullptr) {
    if (env->ExceptionOccurred() == nullptr) {
      printError(loadMessage(MessageId::NoMainMethod));
    } else {
      env->ExceptionDescribe();
    }
    return false;
  }
  const jobjectArray arguments = toJavaStringArray(env, context.arguments);
  if (arguments == nullptr) {
    env->ExceptionDescribe();
    return false;
  }
  // From here on the launcher's other threads may call into the VM.
  context.javaVmAccess.open(context.javaVm);
  env->CallStaticVoidMethod(mainClass, mainMethod, arguments);

  const jthrowable thrown = env->ExceptionOccurred();
  if (thrown != nullptr) {
    context.mainThrew = true;
    env->ExceptionDescribe();
    if (context.failureCheck) {
      runFailureCheck(context, thrown);
    }
  }
  return true;
}

}  // namespace

bool invokeMainClass(LauncherContext& context) {
  const bool called = callMainMethod(context);
  // The thread detaches after a failure as well: a thread that ends while
  // attached stays a live non-daemon thread to the VM, and destroying the
  // VM at teardown would then wait for it forever.
  const bool detached = context.javaVm->DetachCurrentThread() == JNI_OK;
  return called && detached;
}

}  // namespace launcher
