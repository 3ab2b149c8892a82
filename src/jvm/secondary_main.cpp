/*
 * Runs secondaryMain of the main class on an attached launcher thread: call finds the class,
 * prefers the void form, falls back to the int form, builds the String[] and reports through
 * answer, and callSecondaryMain describes whatever exception is left pending afterwards.
 */
#include "jvm/secondary_main.h"

#include <jni.h>

#include "jvm/java_strings.h"
#include "jvm/java_vm_access.h"

namespace launcher {

namespace {

// JNI descriptors of a static method taking a String[] and returning void or int.
constexpr const char* kVoidForm = "([Ljava/lang/String;)V";
constexpr const char* kIntForm = "([Ljava/lang/String;)I";

// The name goes through a Java string, as the main class's name does on the
// Java thread, so that 8-bit text reaches FindClass as modified UTF-8.
jclass findClass(JNIEnv* env, const std::string& name) {
  const jstring javaName = toJavaString(env, name);
  if (javaName == nullptr) {
    return nullptr;
  }
  const StringUtfChars characters(env, javaName);
  return characters.get() == nullptr ? nullptr : env->FindClass(characters.get());
}

void call(JNIEnv* env, const std::string& mainClass, const std::vector<std::string>& arguments,
          const std::function<void(std::int32_t)>& answer) {
  const jclass type = findClass(env, mainClass);
  if (type == nullptr) {
    return;
  }
  jmethodID method = env->GetStaticMethodID(type, "secondaryMain", kVoidForm);
  const bool voidForm = method != nullptr;
  // The failed first lookup leaves NoSuchMethodError pending, and it must be cleared before the
  // int form can be looked up.
  if (env->ExceptionOccurred() != nullptr) {
    env->ExceptionClear();
  }
  if (!voidForm) {
    method = env->GetStaticMethodID(type, "secondaryMain", kIntForm);
    if (method == nullptr) {
      return;
    }
  }
  const jobjectArray javaArguments = toJavaStringArray(env, arguments);
  if (javaArguments == nullptr) {
    return;
  }
  if (voidForm) {
    // Answered before the call, so the caller does not wait for a void method that may run long.
    answer(0);
    env->CallStaticVoidMethod(type, method, javaArguments);
  } else {
    answer(env->CallStaticIntMethod(type, method, javaArguments));
  }
}

}  // namespace

void callSecondaryMain(JavaVmAccess& access, const std::string& mainClass,
                       const std::vector<std::string>& arguments,
                       const std::function<void(std::int32_t)>& answer) {
  const AttachedThread attached(access);
  JNIEnv* env = attached.env();
  if (env == nullptr) {
    return;
  }
  call(env, mainClass, arguments, answer);
  if (env->ExceptionOccurred() != nullptr) {
    env->ExceptionDescribe();
  }
}

}  // namespace launcher
