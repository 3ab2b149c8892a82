#include "jvm/java_strings.h"

namespace launcher {

jstring toJavaString(JNIEnv* env, const std::string& text) {
  const jclass stringClass = env->FindClass("java/lang/String");
  if (stringClass == nullptr) {
    return nullptr;
  }
  const jmethodID constructor = env->GetMethodID(stringClass, "<init>", "([B)V");
  if (constructor == nullptr) {
    return nullptr;
  }
  const auto length = static_cast<jsize>(text.size());
  const jbyteArray bytes = env->NewByteArray(length);
  if (bytes == nullptr) {
    return nullptr;
  }
  env->SetByteArrayRegion(bytes, 0, length, reinterpret_cast<const jbyte*>(text.data()));
  jstring result = nullptr;
  if (env->ExceptionOccurred() == nullptr) {
    result = static_cast<jstring>(env->NewObject(stringClass, constructor, bytes));
  }
  env->DeleteLocalRef(bytes);
  return result;
}

bool fromJavaString(JNIEnv* env, jstring string, std::string& text) {
  const jclass stringClass = env->FindClass("java/lang/String");
  const jmethodID getBytes =
      stringClass == nullptr ? nullptr : env->GetMethodID(stringClass, "getBytes", "()[B");
  if (getBytes == nullptr) {
    return false;
  }
  const auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(string, getBytes));
  if (bytes == nullptr) {
    return false;
  }
  text.assign(static_cast<std::size_t>(env->GetArrayLength(bytes)), '\0');
  env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()),
                          reinterpret_cast<jbyte*>(text.data()));
  env->DeleteLocalRef(bytes);
  return env->ExceptionOccurred() == nullptr;
}

jobjectArray toJavaStringArray(JNIEnv* env, const std::vector<std::string>& texts) {
  const jclass stringClass = env->FindClass("java/lang/String");
  if (stringClass == nullptr) {
    return nullptr;
  }
  const jobjectArray array =
      env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
  if (array == nullptr) {
    return nullptr;
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const jstring element = toJavaString(env, texts[i]);
    if (element == nullptr) {
      return nullptr;
    }
    env->SetObjectArrayElement(array, static_cast<jsize>(i), element);
    env->DeleteLocalRef(element);
  }
  return array;
}

}  // namespace launcher
