#include "jvm/java_strings.h"

#include "platform/code_page.h"

namespace launcher {

// Every launcher text that reaches the Java side comes through here, so its
// code page is named in this one place: the VM's default character set,
// unless the platform says the process's text needs another one.
jstring toJavaString(JNIEnv* env, const std::string& text) {
  const jclass stringClass = env->FindClass("java/lang/String");
  if (stringClass == nullptr) {
    return nullptr;
  }
  const char* charset = platform::javaCharsetOfProcessText();
  const bool named = charset[0] != '\0';
  const jmethodID constructor =
      env->GetMethodID(stringClass, "<init>", named ? "([BLjava/lang/String;)V" : "([B)V");
  if (constructor == nullptr) {
    return nullptr;
  }
  const jstring charsetName = named ? env->NewStringUTF(charset) : nullptr;
  if (named && charsetName == nullptr) {
    return nullptr;
  }
  const auto length = static_cast<jsize>(text.size());
  const jbyteArray bytes = env->NewByteArray(length);
  jstring result = nullptr;
  if (bytes != nullptr) {
    env->SetByteArrayRegion(bytes, 0, length, reinterpret_cast<const jbyte*>(text.data()));
    if (env->ExceptionOccurred() == nullptr) {
      result =
          static_cast<jstring>(named ? env->NewObject(stringClass, constructor, bytes, charsetName)
                                     : env->NewObject(stringClass, constructor, bytes));
    }
    env->DeleteLocalRef(bytes);
  }
  if (charsetName != nullptr) {
    env->DeleteLocalRef(charsetName);
  }
  return result;
}

// The reverse of toJavaString, through the same character set: a text that
// went to the Java side and back, or a name the Java side read from a file,
// comes back as the launcher's own text. Decoding with the VM's default
// character set where toJavaString names another one would turn every
// character beyond ASCII into another (a Main-Class read from a manifest
// would then name no class).
bool fromJavaString(JNIEnv* env, jstring string, std::string& text) {
  const jclass stringClass = env->FindClass("java/lang/String");
  if (stringClass == nullptr) {
    return false;
  }
  const char* charset = platform::javaCharsetOfProcessText();
  const bool named = charset[0] != '\0';
  const jmethodID getBytes =
      env->GetMethodID(stringClass, "getBytes", named ? "(Ljava/lang/String;)[B" : "()[B");
  if (getBytes == nullptr) {
    return false;
  }
  const jstring charsetName = named ? env->NewStringUTF(charset) : nullptr;
  if (named && charsetName == nullptr) {
    return false;
  }
  const auto bytes =
      static_cast<jbyteArray>(named ? env->CallObjectMethod(string, getBytes, charsetName)
                                    : env->CallObjectMethod(string, getBytes));
  if (charsetName != nullptr) {
    env->DeleteLocalRef(charsetName);
  }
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
