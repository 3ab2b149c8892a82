#include "jvm/stop_call.h"

#include "jvm/java_strings.h"
#include "jvm/java_vm_access.h"

namespace launcher {

namespace {

// The class name goes through a Java string, as it does for main, so that
// 8-bit text reaches FindClass in the modified UTF-8 the VM expects.
jclass findMainClass(JNIEnv* env, const std::string& mainClass) {
  const jstring className = toJavaString(env, mainClass);
  if (className == nullptr) {
    return nullptr;
  }
  const StringUtfChars name(env, className);
  return name.get() == nullptr ? nullptr : env->FindClass(name.get());
}

}  // namespace

void callStopMethod(JavaVmAccess& javaVmAccess, const std::string& mainClass) {
  // Attaching waits until main runs, or until the run has ended without a
  // VM; the thread then has nothing to call.
  const AttachedThread attached(javaVmAccess);
  JNIEnv* env = attached.env();
  if (env == nullptr) {
    return;
  }
  const jclass javaClass = findMainClass(env, mainClass);
  if (javaClass != nullptr) {
    const jmethodID stop = env->GetStaticMethodID(javaClass, "stop", "()V");
    if (stop != nullptr) {
      env->CallStaticVoidMethod(javaClass, stop);
    }
  }
  if (env->ExceptionOccurred() != nullptr) {
    env->ExceptionDescribe();
  }
}

}  // namespace launcher
