/*
 * Runs the runtime's own report and module lookup code through JNI, so the launcher prints
 * settings and version as java does and finds a main class as java -m does. Static methods are
 * looked up by staticMethod, which clears the exception a missing class or method leaves; instance
 * calls go through callObject, and Optional results are unwrapped by presentValue.
 * printJavaCommandReports prints the reports and then describes any exception still pending.
 * findModuleMainClass goes from the boot layer's module, through its descriptor when no class is
 * given, to Class.forName, and then publishes the class name; each failure is described and
 * reported through printError.
 */
#include "jvm/java_command_reports.h"

#include <vector>

#include "core/messages.h"
#include "jvm/java_strings.h"
#include "options/java_command.h"

namespace launcher {

namespace {

// The value of the last option that starts with `prefix`, as a size in
// bytes; 0 when there is none, which the runtime reads as "not given".
jlong lastSize(const std::vector<std::string>& options, const std::string& prefix) {
  // Later options override earlier ones, so with -Xmx512m and then -Xmx1g the result is the size
  // of 1g as optionSize reads it.
  jlong size = 0;
  for (const std::string& option : options) {
    if (option.starts_with(prefix)) {
      size = static_cast<jlong>(optionSize(option.substr(prefix.size())));
    }
  }
  return size;
}

// A static method of a runtime class; null, with nothing pending, when the
// runtime has no such method.
jmethodID staticMethod(JNIEnv* env, jclass& type, const char* className, const char* name,
                       const char* signature) {
  // A failed FindClass or GetStaticMethodID leaves an exception pending; clearing it lets callers
  // try another method, as printVersion does.
  type = env->FindClass(className);
  const jmethodID method =
      type == nullptr ? nullptr : env->GetStaticMethodID(type, name, signature);
  if (method == nullptr) {
    env->ExceptionClear();
  }
  return method;
}

// The runtime's own settings report, on standard error as with java, with
// the heap and stack sizes the options gave.
void printSettings(JNIEnv* env, const ProgramStart& program) {
  jclass helper = nullptr;
  const jmethodID showSettings = staticMethod(env, helper, "sun/launcher/LauncherHelper",
                                              "showSettings", "(ZLjava/lang/String;JJJ)V");
  // No report is printed when the method is missing or the flag text cannot become a Java string.
  const jstring flag =
      showSettings == nullptr ? nullptr : toJavaString(env, program.javaCommand.showSettings);
  if (flag == nullptr) {
    return;
  }
  // An option that is absent passes 0, so the runtime reports its own default for that size.
  env->CallStaticVoidMethod(
      helper, showSettings, JNI_TRUE, flag, lastSize(program.vmOptions, "-Xms"),
      lastSize(program.vmOptions, "-Xmx"), lastSize(program.vmOptions, "-Xss"));
  env->DeleteLocalRef(flag);
}

// The runtime's version text. Runtimes of Java 9 and later print it to
// either stream; older ones only to standard error, and know no option
// that asks for the other.
void printVersion(JNIEnv* env, const ProgramStart& program) {
  jclass versionClass = nullptr;
  const jmethodID print =
      staticMethod(env, versionClass, "java/lang/VersionProps", "print", "(Z)V");
  if (print != nullptr) {
    // The argument selects standard error, so it is the inverse of versionOnOutput.
    env->CallStaticVoidMethod(versionClass, print,
                              program.javaCommand.versionOnOutput ? JNI_FALSE : JNI_TRUE);
    return;
  }
  // Runtimes before Java 9 reach this point only because staticMethod cleared the failed lookup.
  // versionClass is overwritten by this lookup.
  const jmethodID oldPrint = staticMethod(env, versionClass, "sun/misc/Version", "print", "()V");
  if (oldPrint != nullptr) {
    env->CallStaticVoidMethod(versionClass, oldPrint);
  }
}

// An instance call through JNI. Unlike staticMethod, it leaves a lookup failure's exception
// pending, so callers check ExceptionOccurred afterwards. Without an argument, the method is
// called with none.
jobject callObject(JNIEnv* env, jobject target, const char* className, const char* name,
                   const char* signature, jobject argument = nullptr) {
  const jclass type = env->FindClass(className);
  const jmethodID method = type == nullptr ? nullptr : env->GetMethodID(type, name, signature);
  if (method == nullptr) {
    return nullptr;
  }
  return argument == nullptr ? env->CallObjectMethod(target, method)
                             : env->CallObjectMethod(target, method, argument);
}

// optional.orElse(null).
jobject presentValue(JNIEnv* env, jobject optional) {
  if (optional == nullptr) {
    return nullptr;
  }
  const jclass type = env->FindClass("java/util/Optional");
  const jmethodID orElse =
      type == nullptr ? nullptr
                      : env->GetMethodID(type, "orElse", "(Ljava/lang/Object;)Ljava/lang/Object;");
  // A nullptr for orElse's parameter makes an empty Optional yield null.
  return orElse == nullptr ? nullptr : env->CallObjectMethod(optional, orElse, nullptr);
}

// ModuleLayer.boot().findModule(name).orElse(null).
jobject bootModule(JNIEnv* env, const std::string& module) {
  jclass layerClass = nullptr;
  const jmethodID boot =
      staticMethod(env, layerClass, "java/lang/ModuleLayer", "boot", "()Ljava/lang/ModuleLayer;");
  // Each step runs only when the one before it produced something, so a failure anywhere gives
  // null.
  const jobject layer = boot == nullptr ? nullptr : env->CallStaticObjectMethod(layerClass, boot);
  const jstring name = layer == nullptr ? nullptr : toJavaString(env, module);
  if (name == nullptr) {
    return nullptr;
  }
  return presentValue(env, callObject(env, layer, "java/lang/ModuleLayer", "findModule",
                                      "(Ljava/lang/String;)Ljava/util/Optional;", name));
}

// The main class the module's descriptor names; false when it names none.
bool descriptorMainClass(JNIEnv* env, jobject module, std::string& className) {
  const jobject descriptor = callObject(env, module, "java/lang/Module", "getDescriptor",
                                        "()Ljava/lang/module/ModuleDescriptor;");
  const auto name = static_cast<jstring>(presentValue(
      env, descriptor == nullptr ? nullptr
                                 : callObject(env, descriptor, "java/lang/module/ModuleDescriptor",
                                              "mainClass", "()Ljava/util/Optional;")));
  // False also when the name cannot be converted into className.
  return name != nullptr && fromJavaString(env, name, className);
}

// The program sees the main class in this property, as when java -m
// started it.
void publishMainClass(JNIEnv* env, const std::string& className) {
  jclass system = nullptr;
  const jmethodID setProperty =
      staticMethod(env, system, "java/lang/System", "setProperty",
                   "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
  // The key and the value are built only when the method was found, and the call is made only when
  // both exist.
  const jstring key = setProperty == nullptr ? nullptr : toJavaString(env, "jdk.module.main.class");
  const jstring value = key == nullptr ? nullptr : toJavaString(env, className);
  if (value != nullptr) {
    env->CallStaticObjectMethod(system, setProperty, key, value);
  }
  // ExceptionDescribe prints the pending exception and clears it, so the caller gets back a usable
  // JNIEnv.
  if (env->ExceptionOccurred() != nullptr) {
    env->ExceptionDescribe();
  }
}

}  // namespace

bool printJavaCommandReports(JNIEnv* env, const ProgramStart& program) {
  const JavaCommandOptions& asked = program.javaCommand;
  if (!asked.showSettings.empty()) {
    printSettings(env, program);
  }
  if (asked.printsVersion) {
    printVersion(env, program);
  }
  // A failure in either report is printed here and cleared; it does not stop the start.
  if (env->ExceptionOccurred() != nullptr) {
    env->ExceptionDescribe();
  }
  // True lets the program go on; false ends the start after the reports.
  return !asked.endsAfterVersion;
}

jclass findModuleMainClass(JNIEnv* env, const std::string& module, std::string& className) {
  const jobject found = bootModule(env, module);
  if (found == nullptr) {
    if (env->ExceptionOccurred() != nullptr) {
      env->ExceptionDescribe();
    }
    printError(formatText(loadMessage(MessageId::ModuleNotFound), module.c_str()));
    return nullptr;
  }
  // The descriptor is consulted only when no class was given, and className receives its name.
  if (className.empty() && !descriptorMainClass(env, found, className)) {
    if (env->ExceptionOccurred() != nullptr) {
      env->ExceptionDescribe();
    }
    printError(
        formatText(loadMessage(MessageId::NoModuleMainClass), module.c_str(), module.c_str()));
    return nullptr;
  }
  jclass classClass = nullptr;
  const jmethodID forName = staticMethod(env, classClass, "java/lang/Class", "forName",
                                         "(Ljava/lang/Module;Ljava/lang/String;)Ljava/lang/Class;");
  const jstring name = forName == nullptr ? nullptr : toJavaString(env, className);
  // Class.forName with a Module returns null rather than throwing when the module has no such
  // class, so the null check covers that case. The exception check below catches other failures.
  const auto mainClass = static_cast<jclass>(
      name == nullptr ? nullptr : env->CallStaticObjectMethod(classClass, forName, found, name));
  if (mainClass == nullptr) {
    if (env->ExceptionOccurred() != nullptr) {
      env->ExceptionDescribe();
    }
    // For module app and class com.x.Main, the message names app/com.x.Main.
    const std::string qualified = module + "/" + className;
    printError(formatText(loadMessage(MessageId::MainClassNotFound), qualified.c_str()));
    return nullptr;
  }
  // The property is set only once the class has been found.
  publishMainClass(env, className);
  return mainClass;
}

}  // namespace launcher
