#include "jvm/main_jar.h"

#include "core/messages.h"
#include "jvm/java_strings.h"

namespace launcher {

namespace {

// A method of a class of the runtime; null with an exception pending when
// either is missing.
jmethodID method(JNIEnv* env, const char* className, const char* name, const char* signature) {
  const jclass type = env->FindClass(className);
  return type == nullptr ? nullptr : env->GetMethodID(type, name, signature);
}

// new JarFile(path); null with an exception pending when it cannot be read.
jobject openJar(JNIEnv* env, const std::string& jarPath) {
  const jmethodID constructor =
      method(env, "java/util/jar/JarFile", "<init>", "(Ljava/lang/String;)V");
  const jstring path = constructor == nullptr ? nullptr : toJavaString(env, jarPath);
  if (path == nullptr) {
    return nullptr;
  }
  const jobject jar = env->NewObject(env->FindClass("java/util/jar/JarFile"), constructor, path);
  env->DeleteLocalRef(path);
  return jar;
}

// jar.getManifest().getMainAttributes().getValue("Main-Class"): null
// without an exception when the jar has no manifest or the manifest no
// such attribute.
jstring mainClassValue(JNIEnv* env, jobject jar) {
  const jmethodID getManifest =
      method(env, "java/util/jar/JarFile", "getManifest", "()Ljava/util/jar/Manifest;");
  const jobject manifest =
      getManifest == nullptr ? nullptr : env->CallObjectMethod(jar, getManifest);
  if (manifest == nullptr) {
    return nullptr;
  }
  const jmethodID getMainAttributes =
      method(env, "java/util/jar/Manifest", "getMainAttributes", "()Ljava/util/jar/Attributes;");
  const jobject attributes =
      getMainAttributes == nullptr ? nullptr : env->CallObjectMethod(manifest, getMainAttributes);
  env->DeleteLocalRef(manifest);
  if (attributes == nullptr) {
    return nullptr;
  }
  const jmethodID getValue =
      method(env, "java/util/jar/Attributes", "getValue", "(Ljava/lang/String;)Ljava/lang/String;");
  const jstring name = getValue == nullptr ? nullptr : toJavaString(env, "Main-Class");
  jstring value = nullptr;
  if (name != nullptr) {
    value = static_cast<jstring>(env->CallObjectMethod(attributes, getValue, name));
    env->DeleteLocalRef(name);
  }
  env->DeleteLocalRef(attributes);
  return value;
}

void closeJar(JNIEnv* env, jobject jar) {
  const jmethodID close = method(env, "java/util/jar/JarFile", "close", "()V");
  if (close != nullptr) {
    env->CallVoidMethod(jar, close);
  }
}

// Blanks around the value are no part of a class name.
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  return first == std::string::npos ? std::string()
                                    : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool readManifestMainClass(JNIEnv* env, const std::string& jarPath, std::string& mainClass) {
  const jobject jar = openJar(env, jarPath);
  bool readable = jar != nullptr;
  std::string value;
  if (readable) {
    const jstring javaValue = mainClassValue(env, jar);
    readable = env->ExceptionOccurred() == nullptr &&
               (javaValue == nullptr || fromJavaString(env, javaValue, value));
    // What went wrong is told before the jar is closed, which may throw
    // itself; a failed close loses nothing that was read.
    if (!readable) {
      env->ExceptionDescribe();
    }
    closeJar(env, jar);
    if (env->ExceptionOccurred() != nullptr) {
      env->ExceptionDescribe();
    }
    env->DeleteLocalRef(jar);
  } else {
    env->ExceptionDescribe();
  }
  if (!readable) {
    printError(formatText(loadMessage(MessageId::MainJarUnreadable), jarPath.c_str()));
    return false;
  }
  mainClass = trimmed(value);
  if (mainClass.empty()) {
    printError(formatText(loadMessage(MessageId::NoMainClassInJar), jarPath.c_str()));
    return false;
  }
  return true;
}

}  // namespace launcher
