/*
 * Opens Java print streams on files and installs them as System.out or System.err, sharing one
 * stream when both settings name the same file, and turns a throwable's stack trace into text for
 * the uncaught-exception question. Each helper stops at the first JNI step that fails and returns
 * null, false or an empty string, and describePending has the VM print and clear the exception so
 * later JNI calls run without one pending.
 */
#include "jvm/redirection.h"

#include "jvm/java_strings.h"
#include "platform/files.h"
#include "ui/exception_dialog.h"

namespace launcher {

namespace {

// Describes and clears a pending exception; true when there was one.
bool describePending(JNIEnv* env) {
  if (env->ExceptionOccurred() == nullptr) {
    return false;
  }
  env->ExceptionDescribe();
  return true;
}

// Null when the class, the constructor or the construction fails, with that exception left pending
// for the caller to describe.
jobject newObject(JNIEnv* env, const char* className, const char* signature, jobject argument) {
  const jclass type = env->FindClass(className);
  if (type == nullptr) {
    return nullptr;
  }
  const jmethodID constructor = env->GetMethodID(type, "<init>", signature);
  if (constructor == nullptr) {
    return nullptr;
  }
  // A null argument picks the call without one, so it must go with a no-argument signature such as
  // "()V".
  return argument != nullptr ? env->NewObject(type, constructor, argument)
                             : env->NewObject(type, constructor);
}

bool setSystemStream(JNIEnv* env, JavaStream stream, jobject printStream) {
  const jclass system = env->FindClass("java/lang/System");
  if (system == nullptr) {
    return false;
  }
  const jmethodID setter = env->GetStaticMethodID(
      system, stream == JavaStream::Output ? "setOut" : "setErr", "(Ljava/io/PrintStream;)V");
  if (setter == nullptr) {
    return false;
  }
  // An exception thrown by the setter is described here; one from a failed lookup above stays
  // pending.
  env->CallStaticVoidMethod(system, setter, printStream);
  return !describePending(env);
}

// The print stream System.out or System.err now writes through.
jobject openPrintStream(JNIEnv* env, const std::string& fileName) {
  const jstring name = toJavaString(env, fileName);
  if (name == nullptr) {
    return nullptr;
  }
  // FileOutputStream(String) creates or empties the file; when the file cannot be opened the
  // constructor throws and null comes back.
  const jobject file = newObject(env, "java/io/FileOutputStream", "(Ljava/lang/String;)V", name);
  if (file == nullptr) {
    return nullptr;
  }
  return newObject(env, "java/io/PrintStream", "(Ljava/io/OutputStream;)V", file);
}

}  // namespace

bool redirectStandardStream(JNIEnv* env, const std::string& fileName, JavaStream stream) {
  const jobject printStream = openPrintStream(env, fileName);
  return printStream != nullptr && setSystemStream(env, stream, printStream);
}

void redirectOutputStreams(JNIEnv* env, const ProgramStart& program) {
  jobject outputStream = nullptr;
  if (!program.outputFile.empty()) {
    outputStream = openPrintStream(env, program.outputFile);
    // On failure the stream is dropped, so System.err below never shares a stream that System.out
    // did not take.
    if (outputStream == nullptr || !setSystemStream(env, JavaStream::Output, outputStream)) {
      outputStream = nullptr;
      describePending(env);
    }
  }
  if (program.errorFile.empty()) {
    return;
  }
  // Sharing needs System.out to have taken its stream; when that failed, System.err opens its own
  // even on the same file.
  const bool shared =
      outputStream != nullptr && platform::sameFile(program.outputFile, program.errorFile);
  const bool redirected = shared
                              ? setSystemStream(env, JavaStream::Error, outputStream)
                              : redirectStandardStream(env, program.errorFile, JavaStream::Error);
  if (!redirected) {
    describePending(env);
  }
}

std::string captureStackTrace(JNIEnv* env, jthrowable throwable) {
  const jobject bytes = newObject(env, "java/io/ByteArrayOutputStream", "()V", nullptr);
  if (bytes == nullptr) {
    describePending(env);
    return {};
  }
  const jobject printStream =
      newObject(env, "java/io/PrintStream", "(Ljava/io/OutputStream;)V", bytes);
  if (printStream == nullptr) {
    describePending(env);
    return {};
  }
  const jmethodID printStackTrace = env->GetMethodID(env->GetObjectClass(throwable),
                                                     "printStackTrace", "(Ljava/io/PrintStream;)V");
  if (printStackTrace == nullptr) {
    describePending(env);
    return {};
  }
  // A throw from printStackTrace is described but does not end the capture: whatever reached the
  // buffer is still read out.
  env->CallVoidMethod(throwable, printStackTrace, printStream);
  describePending(env);
  const jmethodID toString =
      env->GetMethodID(env->GetObjectClass(bytes), "toString", "()Ljava/lang/String;");
  if (toString == nullptr) {
    describePending(env);
    return {};
  }
  // ByteArrayOutputStream.toString decodes the buffered bytes with the platform's default charset.
  const auto text = static_cast<jstring>(env->CallObjectMethod(bytes, toString));
  if (describePending(env) || text == nullptr) {
    return {};
  }
  const StringUtfChars characters(env, text);
  if (characters.get() == nullptr) {
    describePending(env);
    return {};
  }
  // The characters are copied into the returned std::string here, while `characters` still holds
  // them.
  return characters.get();
}

void runFailureCheck(JNIEnv* env, const ProgramStart& program, bool serviceMode,
                     jthrowable throwable) {
  const std::string stackTrace = captureStackTrace(env, throwable);
  // Without an error file the VM's description of the exception went to
  // the console.
  const bool traceOnConsole = program.errorFile.empty();
  // Only a Stop answer ends the application; any other choice returns and leaves the program
  // running.
  if (askAboutUncaughtException(stackTrace, traceOnConsole, serviceMode) ==
      UncaughtExceptionChoice::Stop) {
    requestJavaExit(env);
  }
}

void requestJavaExit(JNIEnv* env) {
  const jclass system = env->FindClass("java/lang/System");
  const jmethodID exitMethod =
      system != nullptr ? env->GetStaticMethodID(system, "exit", "(I)V") : nullptr;
  if (exitMethod != nullptr) {
    env->CallStaticVoidMethod(system, exitMethod, -1);
  }
  // Describes the exception of a missing class or method, or one thrown by exit itself.
  describePending(env);
}

}  // namespace launcher
