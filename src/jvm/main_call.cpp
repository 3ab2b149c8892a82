#include "jvm/main_call.h"

#include "core/messages.h"
#include "jvm/java_command_reports.h"
#include "jvm/java_strings.h"
#include "jvm/main_jar.h"
#include "jvm/redirection.h"
#include "platform/process.h"
#include "platform/text.h"

namespace launcher {

namespace {

// Names the class path the VM searched for the main class (of several
// class-path options, the last one counts) and the folder its relative
// entries stand in: a program started from another folder than usual finds
// no class, and nothing else would tell the user why.
std::string classPathSearched(const ProgramStart& program) {
  const std::string prefix = "-Djava.class.path=";
  const std::string* classPath = nullptr;
  for (const std::string& option : program.vmOptions) {
    if (option.compare(0, prefix.size(), prefix) == 0) {
      classPath = &option;
    }
  }
  // Without any class path option the VM searches the current folder alone.
  if (classPath == nullptr) {
    return formatText(loadMessage(MessageId::NoClassPathSearched),
                      platform::currentDirectory().c_str());
  }
  return formatText(loadMessage(MessageId::ClassPathSearched),
                    classPath->substr(prefix.size()).c_str(), platform::currentDirectory().c_str());
}

bool callMain(const Settings& settings, ProgramStart& program, RunningVm& vm, jclass mainClass);

// Finds the main class and calls main; false when it could not be called.
// A start that the java command's options end (-version) ends here, as
// cleanly as a main that returned.
bool callMainMethod(const Settings& settings, ProgramStart& program, RunningVm& vm) {
  JNIEnv* env = vm.jniEnv;
  if (!printJavaCommandReports(env, program)) {
    return true;
  }
  if (!program.mainModule.empty()) {
    // Named with dots, as Class.forName takes it; kept with slashes for the
    // launcher's other threads, whose FindClass reaches the module's classes
    // through the system class loader that defines them.
    std::string className = program.mainClass;
    platform::replaceSingleBytes(className, '/', '.');
    const jclass mainClass = findModuleMainClass(env, program.mainModule, className);
    if (mainClass == nullptr) {
      return false;
    }
    platform::replaceSingleBytes(className, '.', '/');
    program.mainClass = className;
    return callMain(settings, program, vm, mainClass);
  }
  // Without a configured main class the main jar names it. It is kept for
  // the launcher's other threads, which reach the class only once main runs.
  if (program.mainClass.empty()) {
    std::string manifestClass;
    if (!readManifestMainClass(env, program.mainJar, manifestClass)) {
      return false;
    }
    platform::replaceSingleBytes(manifestClass, '.', '/');
    program.mainClass = manifestClass;
  }
  // The name goes through a Java string so that 8-bit text reaches
  // FindClass in the modified UTF-8 the VM expects.
  const jstring className = toJavaString(env, program.mainClass);
  if (className == nullptr) {
    printError(formatText(loadMessage(MessageId::MainClassLoadFailed), program.mainClass.c_str()));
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
                           classPathSearched(program));
      return false;
    }
  }
  return callMain(settings, program, vm, mainClass);
}

// Calls the main class's main; false when it could not be called.
bool callMain(const Settings& settings, ProgramStart& program, RunningVm& vm, jclass mainClass) {
  JNIEnv* env = vm.jniEnv;
  const jmethodID mainMethod = env->GetStaticMethodID(mainClass, "main", "([Ljava/lang/String;)V");
  if (mainMethod == nullptr) {
    if (env->ExceptionOccurred() == nullptr) {
      printError(loadMessage(MessageId::NoMainMethod));
    } else {
      env->ExceptionDescribe();
    }
    return false;
  }
  const jobjectArray arguments = toJavaStringArray(env, program.arguments);
  if (arguments == nullptr) {
    env->ExceptionDescribe();
    return false;
  }
  // From here on the launcher's other threads may call into the VM.
  vm.javaVmAccess.open(vm.javaVm);
  env->CallStaticVoidMethod(mainClass, mainMethod, arguments);

  const jthrowable thrown = env->ExceptionOccurred();
  if (thrown != nullptr) {
    vm.mainThrew = true;
    env->ExceptionDescribe();
    if (program.failureCheck) {
      runFailureCheck(env, program, settings.serviceMode, thrown);
    }
  }
  return true;
}

}  // namespace

bool invokeMainClass(const Settings& settings, ProgramStart& program, RunningVm& vm) {
  const bool called = callMainMethod(settings, program, vm);
  // The thread detaches after a failure as well: a thread that ends while
  // attached stays a live non-daemon thread to the VM, and destroying the
  // VM at teardown would then wait for it forever.
  const bool detached = vm.javaVm->DetachCurrentThread() == JNI_OK;
  return called && detached;
}

}  // namespace launcher
