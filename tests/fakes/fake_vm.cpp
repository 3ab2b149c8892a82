// The VM library of the fake machine: JNI_CreateJavaVM notes the options it
// is handed and answers as scripted (fake::VmScript); a VM it creates finds
// every class, runs main by noting its arguments, and on DestroyJavaVM
// writes the dynamic archive an -XX:ArchiveClassesAtExit option asks for.
// Its objects are texts (strings, classes, methods, byte arrays) or lists
// (arrays), kept for the test program's life.
#include <jni.h>

#include <cstdarg>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "jvm/jdk11_init_args.h"

namespace launcher::fake {

namespace {

struct Object {
  std::string text;
  std::vector<jobject> elements;
};

std::deque<Object>& objects() {
  static std::deque<Object> all;
  return all;
}

jobject newObject(const std::string& text) {
  objects().push_back(Object{text, {}});
  return reinterpret_cast<jobject>(&objects().back());
}

Object& object(jobject handle) { return *reinterpret_cast<Object*>(handle); }

jclass JNICALL findClass(JNIEnv* /*env*/, const char* name) {
  return static_cast<jclass>(newObject(name));
}
jmethodID JNICALL methodId(JNIEnv* /*env*/, jclass /*type*/, const char* name,
                           const char* /*signature*/) {
  return reinterpret_cast<jmethodID>(newObject(name));
}
jthrowable JNICALL exceptionOccurred(JNIEnv* /*env*/) { return nullptr; }
void JNICALL exceptionDescribe(JNIEnv* /*env*/) {}
void JNICALL deleteLocalRef(JNIEnv* /*env*/, jobject /*handle*/) {}
jstring JNICALL newStringUtf(JNIEnv* /*env*/, const char* text) {
  return static_cast<jstring>(newObject(text));
}
jbyteArray JNICALL newByteArray(JNIEnv* /*env*/, jsize length) {
  return static_cast<jbyteArray>(newObject(std::string(static_cast<std::size_t>(length), '\0')));
}
void JNICALL setByteArrayRegion(JNIEnv* /*env*/, jbyteArray array, jsize start, jsize length,
                                const jbyte* bytes) {
  object(array).text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length),
                             reinterpret_cast<const char*>(bytes),
                             static_cast<std::size_t>(length));
}
// Only the String constructors are called: the new string holds the bytes.
jobject JNICALL newObjectV(JNIEnv* /*env*/, jclass /*type*/, jmethodID /*constructor*/,
                           va_list arguments) {
  const auto bytes = va_arg(arguments, jobject);
  return newObject(object(bytes).text);
}
const char* JNICALL getStringUtfChars(JNIEnv* /*env*/, jstring string, jboolean* isCopy) {
  if (isCopy != nullptr) {
    *isCopy = JNI_FALSE;
  }
  return object(string).text.c_str();
}
void JNICALL releaseStringUtfChars(JNIEnv* /*env*/, jstring /*string*/, const char* /*chars*/) {}
jobjectArray JNICALL newObjectArray(JNIEnv* /*env*/, jsize length, jclass /*type*/,
                                    jobject /*initial*/) {
  const jobject array = newObject("[]");
  object(array).elements.resize(static_cast<std::size_t>(length));
  return static_cast<jobjectArray>(array);
}
void JNICALL setObjectArrayElement(JNIEnv* /*env*/, jobjectArray array, jsize index,
                                   jobject value) {
  object(array).elements[static_cast<std::size_t>(index)] = newObject(object(value).text);
}
// main is the only static void method the Java thread calls.
void JNICALL callStaticVoidMethodV(JNIEnv* /*env*/, jclass type, jmethodID method,
                                   va_list arguments) {
  VmScript& vm = state().vm;
  vm.mainCalled = true;
  vm.mainArguments.clear();
  for (const jobject element : object(va_arg(arguments, jobject)).elements) {
    vm.mainArguments.push_back(object(element).text);
  }
  record(object(type).text + "." + object(reinterpret_cast<jobject>(method)).text + " ran");
}

JNINativeInterface_ makeEnvFunctions() {
  JNINativeInterface_ functions{};
  functions.FindClass = findClass;
  functions.GetMethodID = methodId;
  functions.GetStaticMethodID = methodId;
  functions.ExceptionOccurred = exceptionOccurred;
  functions.ExceptionDescribe = exceptionDescribe;
  functions.DeleteLocalRef = deleteLocalRef;
  functions.NewStringUTF = newStringUtf;
  functions.NewByteArray = newByteArray;
  functions.SetByteArrayRegion = setByteArrayRegion;
  functions.NewObjectV = newObjectV;
  functions.GetStringUTFChars = getStringUtfChars;
  functions.ReleaseStringUTFChars = releaseStringUtfChars;
  functions.NewObjectArray = newObjectArray;
  functions.SetObjectArrayElement = setObjectArrayElement;
  functions.CallStaticVoidMethodV = callStaticVoidMethodV;
  return functions;
}

const JNINativeInterface_ kEnvFunctions = makeEnvFunctions();
JNIEnv fakeEnv{&kEnvFunctions};

// The archive the VM writes at its end: a header with the dynamic archive's
// magic number in little-endian order.
void writeRequestedArchive() {
  const std::string option = "-XX:ArchiveClassesAtExit=";
  for (const std::string& given : state().vm.options) {
    if (given.starts_with(option)) {
      state().files[given.substr(option.size())].content = std::string("\xa8\xab\x0b\xf0", 4);
    }
  }
}

jint JNICALL destroyJavaVm(JavaVM* /*vm*/) {
  record("VM destroyed");
  writeRequestedArchive();
  return JNI_OK;
}
jint JNICALL attachCurrentThread(JavaVM* /*vm*/, void** env, void* /*arguments*/) {
  *env = &fakeEnv;
  record("thread attached");
  return JNI_OK;
}
jint JNICALL detachCurrentThread(JavaVM* /*vm*/) {
  record("thread detached");
  return JNI_OK;
}
jint JNICALL getEnv(JavaVM* /*vm*/, void** env, jint /*version*/) {
  *env = &fakeEnv;
  return JNI_OK;
}

JNIInvokeInterface_ makeVmFunctions() {
  JNIInvokeInterface_ functions{};
  functions.DestroyJavaVM = destroyJavaVm;
  functions.AttachCurrentThread = attachCurrentThread;
  functions.DetachCurrentThread = detachCurrentThread;
  functions.GetEnv = getEnv;
  functions.AttachCurrentThreadAsDaemon = attachCurrentThread;
  return functions;
}

const JNIInvokeInterface_ kVmFunctions = makeVmFunctions();
JavaVM fakeVm{&kVmFunctions};

jint JNICALL createJavaVm(JavaVM** vm, void** env, void* rawArguments) {
  VmScript& script = state().vm;
  const auto* arguments = static_cast<const JavaVMInitArgs*>(rawArguments);
  script.created = true;
  script.options.clear();
  script.exitHook = false;
  for (jint i = 0; i < arguments->nOptions; ++i) {
    const JavaVMOption& option = arguments->options[i];
    if (std::strcmp(option.optionString, "exit") == 0 && option.extraInfo != nullptr) {
      script.exitHook = true;
    } else {
      script.options.emplace_back(option.optionString);
    }
  }
  record(script.createCode == JNI_OK ? "VM created" : "VM refused");
  if (script.createCode != JNI_OK) {
    return script.createCode;
  }
  *vm = &fakeVm;
  *env = &fakeEnv;
  return JNI_OK;
}

jint JNICALL getDefaultInitArgs(void* rawArguments) {
  auto* arguments = static_cast<JDK1_1InitArgs*>(rawArguments);
  if (arguments->version == JNI_VERSION_1_1) {
    arguments->javaStackSize = state().vm.defaultStackSize;
    return JNI_ERR;  // as current VMs answer a version-1.1 request
  }
  if (arguments->version == JNI_VERSION_9) {
    return state().vm.java9 ? JNI_OK : JNI_EVERSION;
  }
  return JNI_OK;
}

}  // namespace

void* fakeVmEntry(const char* name) {
  if (std::strcmp(name, "JNI_CreateJavaVM") == 0) {
    return reinterpret_cast<void*>(&createJavaVm);
  }
  if (std::strcmp(name, "JNI_GetDefaultJavaVMInitArgs") == 0) {
    return reinterpret_cast<void*>(&getDefaultInitArgs);
  }
  return nullptr;
}

}  // namespace launcher::fake
