// A stand-in for a Java runtime's jvm.dll, so that the Windows launcher can
// host a "VM" under wine, where no Windows Java runtime can be installed.
//
// It exports the two JNI entry points, implements the invocation interface
// and the native interface functions the launcher uses, and models just
// enough of a Java world for them: classes, strings decoded from bytes by
// the default character set (the ANSI code page, as a Windows VM does),
// System.out and System.err as print streams on the console or on files it
// really opens, pending exceptions and a main method whose behaviour a test
// chooses.
//
// Everything the launcher asks for is written to the file named by
// JVM_DOUBLE_LOG, one line per event, bytes outside printable ASCII escaped
// as \xHH (a backslash stays as it is, so Windows paths read as paths). The answers come from the
// key=value file named by JVM_DOUBLE_SCRIPT:
//
//   create_result=N     what JNI_CreateJavaVM returns (0)
//   java_stack_size=N   javaStackSize reported for a version-1.1 query (0)
//   classes=a/B,c/D     application classes that exist besides the runtime's
//   main_method=present|missing|missing_no_exception
//                       missing leaves a NoSuchMethodError pending, as
//                       current VMs do; the last answers null and nothing
//   main=return|throw|exit:N|thread:MS
//                       what main does after printing one line on each of
//                       System.out and System.err
//   detach_result=N     what DetachCurrentThread returns (0)
//
// Keys of single-instance mode (see the section "Single instance"):
//
//   single_instance_secondary=void|int
//                       the form of the main class's secondaryMain (none
//                       when absent); the int form answers its first
//                       argument as a number, else the argument count, and
//                       throws for the argument "throw"
//   single_instance_ready=PATH        main creates PATH when it runs
//   single_instance_main_until=PATH   main goes on to its action only once
//                                     PATH exists
//   single_instance_void_until=PATH   the void secondaryMain returns only
//                                     once PATH exists
//   single_instance_create_until=PATH JNI_CreateJavaVM answers only once
//                                     PATH exists
//
// The keys of service mode, and where a service finds its log and script,
// are described in the section "Service mode" below.
//
// Keys of the runtime's version and of a main jar (see the section "Main
// jar and Java version"):
//
//   java_feature_version=N  the Java version the runtime plays (17); below 9
//                           it refuses the JNI versions of Java 9 and later
//   main_jar_manifest=none  the jar has no manifest (it has one otherwise)
//   main_jar_main_class=X   the manifest's Main-Class (no such attribute
//                           when absent); a jar that is no file throws
//                           NoSuchFileException
//
// Keys of the class-data archive (see the section "Class-data archive"):
//
//   none: a VM given -XX:DumpLoadedClassList= writes a class list there
//   when it is created, and one given that or -XX:SharedArchiveFile= ends
//   the process through the C runtime's exit on System.exit
//
// A call the launcher is not expected to make, or one that breaks a JNI rule
// (a call with an exception pending, an env used on another thread, a
// deleted local reference used), is logged as a FAULT and ends the process
// with exit code 86, so no test can pass over it.
// GetCurrentThreadStackLimits came with Windows 8.
#define _WIN32_WINNT 0x0602
// This library implements the JNI entry points that jni.h declares.
#define _JNI_IMPLEMENTATION_
#include <jni.h>
#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "jvm_double_variant.h"

namespace {

// ---------------------------------------------------------------------------
// Log and script

std::string escape(const std::string& bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      text += c;
    } else {
      char hex[8];
      (void)std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      text += hex;
    }
  }
  return text;
}

// Read in UTF-16: the ANSI call counts its size in characters under wine
// with a UTF-8 process code page, which cuts values beyond ASCII short.
std::string environmentVariable(const char* name) {
  wchar_t wideName[64] = {};
  MultiByteToWideChar(CP_ACP, 0, name, -1, wideName, 64);
  const DWORD needed = GetEnvironmentVariableW(wideName, nullptr, 0);
  if (needed == 0) {
    return {};
  }
  std::wstring value(needed, L'\0');
  const DWORD length = GetEnvironmentVariableW(wideName, value.data(), needed);
  value.resize(length < needed ? length : 0);
  const int size = WideCharToMultiByte(CP_ACP, 0, value.data(), static_cast<int>(value.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_ACP, 0, value.data(), static_cast<int>(value.size()), text.data(), size,
                        nullptr, nullptr);
  }
  return text;
}

// ---------------------------------------------------------------------------
// Service mode: the log and the script
//
// A service's environment comes from the service control manager, not from
// the test that started the service. When JVM_DOUBLE_LOG or
// JVM_DOUBLE_SCRIPT is not set, the double takes jvm_double.log and
// jvm_double.script from its own folder, each only when it exists there.

std::string serviceFileBesideLibrary(const char* name) {
  HMODULE self = nullptr;
  char path[MAX_PATH];
  if (!GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCSTR>(&serviceFileBesideLibrary), &self) ||
      GetModuleFileNameA(self, path, MAX_PATH) == 0) {
    return {};
  }
  std::string file = path;
  file = file.substr(0, file.rfind('\\') + 1) + name;
  return GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES ? std::string() : file;
}

std::string logOrScriptPath(const char* variable, const char* serviceFile) {
  const std::string path = environmentVariable(variable);
  return path.empty() ? serviceFileBesideLibrary(serviceFile) : path;
}

// ---------------------------------------------------------------------------

HANDLE openLog() {
  const std::string path = logOrScriptPath("JVM_DOUBLE_LOG", "jvm_double.log");
  if (path.empty()) {
    return INVALID_HANDLE_VALUE;
  }
  // An appending handle makes each line one write at the end of the file.
  return CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void record(const std::string& line) {
  static const HANDLE log = openLog();
  if (log == INVALID_HANDLE_VALUE) {
    return;
  }
  // Wine appends by finding the end and writing there, so two threads that
  // log at once could write over each other's line: one line at a time.
  static CRITICAL_SECTION* const oneLineAtATime = [] {
    auto* section = new CRITICAL_SECTION;
    InitializeCriticalSection(section);
    return section;
  }();
  const std::string text = line + "\n";
  DWORD written = 0;
  EnterCriticalSection(oneLineAtATime);
  (void)WriteFile(log, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  LeaveCriticalSection(oneLineAtATime);
}

[[noreturn]] void fail(const std::string& what) {
  record("FAULT " + what);
  const std::string text = "jvm double: FAULT " + what + "\r\n";
  DWORD written = 0;
  (void)WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()),
                  &written, nullptr);
  TerminateProcess(GetCurrentProcess(), 86);
  ExitProcess(86);
}

std::map<std::string, std::string> readScript() {
  std::map<std::string, std::string> settings;
  const std::string path = logOrScriptPath("JVM_DOUBLE_SCRIPT", "jvm_double.script");
  FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return settings;
  }
  char line[4096];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
      text.pop_back();
    }
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos) {
      settings[text.substr(0, equals)] = text.substr(equals + 1);
    }
  }
  std::fclose(file);
  return settings;
}

std::string setting(const std::string& key, const std::string& fallback) {
  static const std::map<std::string, std::string> settings = readScript();
  const auto found = settings.find(key);
  return found == settings.end() ? fallback : found->second;
}

jint numberSetting(const std::string& key, jint fallback) {
  const std::string text = setting(key, "");
  return text.empty() ? fallback : static_cast<jint>(std::strtol(text.c_str(), nullptr, 0));
}

std::string hex(long value) {
  char text[24];
  (void)std::snprintf(text, sizeof text, "0x%lx", value);
  return text;
}

// ---------------------------------------------------------------------------
// The Java world

enum class Kind {
  Class,
  String,
  ByteArray,
  ObjectArray,
  FileStream,
  ByteStream,
  PrintStream,
  Throwable,
  JarFile,
  Manifest,
  Attributes
};

struct Object {
  Kind kind;
  std::string className;  // the object's class; for a Class, the class it stands for
  std::string bytes;  // String: the bytes it was decoded from; arrays and byte streams: contents
  std::wstring text;  // String: its characters
  std::vector<Object*> elements;       // ObjectArray
  HANDLE file = INVALID_HANDLE_VALUE;  // FileStream
  Object* target = nullptr;            // PrintStream: the stream it writes to
  std::string message;                 // Throwable
};

struct Method {
  std::string className;
  std::string name;
  std::string signature;
  bool isStatic;
};

// A local reference. The launcher gets a fresh one for every object handed
// out, so a reference it deleted and then used again is caught.
struct Ref {
  unsigned magic = 0x4a524546;
  Object* object;
  bool deleted = false;
};

constexpr unsigned kEnvMagic = 0x4a454e56;

struct Env {
  JNIEnv_ jni;
  unsigned magic = kEnvMagic;
  DWORD thread;
  bool attached = true;
  Object* pending = nullptr;
};

// The Java classes the launcher may look up in any runtime, and the
// throwables this one raises.
const char* const kRuntimeClasses[] = {"java/lang/String",
                                       "java/lang/System",
                                       "java/lang/Throwable",
                                       "java/io/FileOutputStream",
                                       "java/io/PrintStream",
                                       "java/io/ByteArrayOutputStream",
                                       "java/io/OutputStream",
                                       "java/lang/NoClassDefFoundError",
                                       "java/lang/NoSuchMethodError",
                                       "java/io/FileNotFoundException",
                                       "java/lang/IllegalStateException",
                                       "java/lang/ArrayIndexOutOfBoundsException"};

const Method kMethods[] = {
    {"java/lang/String", "<init>", "([B)V", false},
    {"java/lang/String", "<init>", "([BLjava/lang/String;)V", false},
    {"java/io/FileOutputStream", "<init>", "(Ljava/lang/String;)V", false},
    {"java/io/PrintStream", "<init>", "(Ljava/io/OutputStream;)V", false},
    {"java/io/ByteArrayOutputStream", "<init>", "()V", false},
    {"java/io/ByteArrayOutputStream", "toString", "()Ljava/lang/String;", false},
    {"java/lang/Throwable", "printStackTrace", "(Ljava/io/PrintStream;)V", false},
    {"java/lang/System", "setOut", "(Ljava/io/PrintStream;)V", true},
    {"java/lang/System", "setErr", "(Ljava/io/PrintStream;)V", true},
    {"java/lang/System", "exit", "(I)V", true},
};

const char* const kMainSignature = "([Ljava/lang/String;)V";

std::map<std::string, Object*> classes;
std::vector<Method*> mainMethods;
// Characters lent by GetStringUTFChars, by the thread that borrowed them.
std::map<const char*, DWORD> lentCharacters;
std::vector<HANDLE> nonDaemonThreads;
Object* systemOut = nullptr;
Object* systemErr = nullptr;
JavaVM_ theVm;
bool vmCreated = false;
// The thread that loaded the library: the launcher's main thread.
DWORD loaderThread = 0;

// One lock for the double's shared state: the Java thread, a lingering
// worker and the launcher's main thread all reach it.
CRITICAL_SECTION* worldLock() {
  struct Section {
    CRITICAL_SECTION section;
    Section() { InitializeCriticalSection(&section); }
  };
  static Section lock;
  return &lock.section;
}

struct Lock {
  Lock() { EnterCriticalSection(worldLock()); }
  ~Lock() { LeaveCriticalSection(worldLock()); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
};

// The section "Main jar and Java version" supplies this.
bool mainJarClassExists(const std::string& name);

bool isThrowableClass(const std::string& name) {
  return name == "java/lang/Throwable" || name.find("Exception") != std::string::npos ||
         name.find("Error") != std::string::npos;
}

bool applicationClassExists(const std::string& name) {
  const std::string list = "," + setting("classes", "") + ",";
  return list.find("," + name + ",") != std::string::npos;
}

bool classExists(const std::string& name) {
  for (const char* known : kRuntimeClasses) {
    if (name == known) {
      return true;
    }
  }
  return applicationClassExists(name) || mainJarClassExists(name);
}

Object* newObject(Kind kind, const std::string& className) {
  auto* object = new Object{};
  object->kind = kind;
  object->className = className;
  return object;
}

Object* classObject(const std::string& name) {
  Lock lock;
  Object*& object = classes[name];
  if (object == nullptr) {
    object = newObject(Kind::Class, name);
  }
  return object;
}

jobject ref(Object* object) {
  if (object == nullptr) {
    return nullptr;
  }
  auto* handle = new Ref{};
  handle->object = object;
  return reinterpret_cast<jobject>(handle);
}

Object* deref(jobject handle, const char* function) {
  if (handle == nullptr) {
    return nullptr;
  }
  auto* reference = reinterpret_cast<Ref*>(handle);
  if (reference->magic != 0x4a524546) {
    fail(std::string(function) + " got something that is not a reference");
  }
  if (reference->deleted) {
    fail(std::string(function) + " used a deleted local reference");
  }
  return reference->object;
}

Object* derefKind(jobject handle, Kind kind, const char* function) {
  Object* object = deref(handle, function);
  if (object == nullptr || object->kind != kind) {
    fail(std::string(function) + " got a null reference or an object of the wrong kind");
  }
  return object;
}

std::wstring decode(const std::string& bytes, UINT codePage) {
  if (bytes.empty()) {
    return {};
  }
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  (void)MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), length);
  return text;
}

// Characters that the code page cannot hold become "?", as Java's
// encoders replace them.
std::string encode(const std::wstring& text, UINT codePage) {
  if (text.empty()) {
    return {};
  }
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  (void)WideCharToMultiByte(codePage, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

// A Windows VM before Java 18 takes its default character set from the
// user's locale, not from the process's code page: with a UTF-8 process
// code page the two differ, and the double decodes and encodes as such a
// VM does.
UINT defaultCharsetCodePage() {
  DWORD codePage = 0;
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                     reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(WCHAR)) == 0) {
    codePage = CP_ACP;
  }
  return codePage;
}

std::wstring decodeDefaultCharset(const std::string& bytes) {
  return decode(bytes, defaultCharsetCodePage());
}

// Text as the log shows it: ASCII as it is, every other UTF-16 unit as
// \uXXXX, so a test checks characters rather than bytes.
std::string codePoints(const std::wstring& text) {
  std::string shown;
  for (const wchar_t c : text) {
    const auto unit = static_cast<unsigned>(c);
    if (unit >= 0x20 && unit < 0x7f) {
      shown += static_cast<char>(unit);
    } else {
      char escaped[8];
      (void)std::snprintf(escaped, sizeof escaped, "\\u%04x", unit);
      shown += escaped;
    }
  }
  return shown;
}

// Java's modified UTF-8: each UTF-16 unit on its own, NUL as two bytes.
std::string modifiedUtf8(const std::wstring& text) {
  std::string result;
  for (const wchar_t c : text) {
    const auto unit = static_cast<unsigned>(c);
    if (unit != 0 && unit < 0x80) {
      result += static_cast<char>(unit);
    } else if (unit < 0x800) {
      result += static_cast<char>(0xc0 | (unit >> 6));
      result += static_cast<char>(0x80 | (unit & 0x3f));
    } else {
      result += static_cast<char>(0xe0 | (unit >> 12));
      result += static_cast<char>(0x80 | ((unit >> 6) & 0x3f));
      result += static_cast<char>(0x80 | (unit & 0x3f));
    }
  }
  return result;
}

std::string dotted(std::string name) {
  for (char& c : name) {
    if (c == '/') {
      c = '.';
    }
  }
  return name;
}

Object* newString(const std::string& bytes) {
  Object* string = newObject(Kind::String, "java/lang/String");
  string->bytes = bytes;
  string->text = decodeDefaultCharset(bytes);
  return string;
}

Object* newThrowable(const std::string& className, const std::string& message) {
  Object* throwable = newObject(Kind::Throwable, className);
  throwable->message = message;
  return throwable;
}

Object* consoleStream(DWORD which) {
  Object* file = newObject(Kind::FileStream, "java/io/FileOutputStream");
  file->file = GetStdHandle(which);
  Object* print = newObject(Kind::PrintStream, "java/io/PrintStream");
  print->target = file;
  return print;
}

// PrintStream.println: the line and Windows' line separator, written
// through at once, as an unbuffered stream on a file does.
void println(Object* printStream, const std::string& line) {
  Object* target = printStream->target;
  const std::string text = line + "\r\n";
  if (target->kind == Kind::ByteStream) {
    target->bytes += text;
    return;
  }
  DWORD written = 0;
  (void)WriteFile(target->file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string describe(const Object* throwable) {
  return dotted(throwable->className) + ": " + throwable->message;
}

// The section "Main jar and Java version" supplies these.
const Method* mainJarMethod(const std::string& className, const std::string& name,
                            const std::string& signature, bool isStatic);
jobject newJarFile(Env* env, jobject path);
bool mainJarCall(Object* object, const Method* method, va_list arguments, jobject& result);
jint answerDefaultArgsQuery(jint version);

// The single-instance section below supplies these.
const Method* secondaryMainMethod(const std::string& className, const std::string& name,
                                  const std::string& signature, bool isStatic);
void runVoidSecondaryMain(const Object* arguments);
void singleInstanceMain();
void singleInstanceCreateWait();
void waitForFile(const std::string& path);

// The class-data archive section below supplies these.
void archiveOptions(const JavaVMInitArgs* arguments);
void archiveAtExit(UINT code);
void archiveAtDestroy();

// ---------------------------------------------------------------------------
// Service mode: stop() and a main that waits for it
//
//   service_stop=present|missing|throw
//                       whether the application classes have a static
//                       stop()V (missing), and what it does: it releases a
//                       waiting main, or throws without releasing it
//   service_main=wait_for_stop|wait_for_stop:PATH
//                       main waits until stop() is called, or until PATH
//                       exists (it then ends by itself)
//   service_stop_until=PATH
//                       stop() releases main only once PATH exists, which
//                       holds the service in STOP_PENDING until then
//   service_create_until=PATH
//                       JNI_CreateJavaVM answers only once PATH exists, so
//                       that a stop can come before the VM exists
//
// Log lines: "stop of CLASS", "service main waits for stop", "service main
// ends after stop" or "service main ends by itself".

std::vector<Method*> stopMethods;

// Manual-reset: a stop that comes before main waits still releases it.
HANDLE serviceStopEvent() {
  static const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  return event;
}

const Method* findServiceStop(const std::string& className, const std::string& name,
                              const std::string& signature, bool isStatic) {
  if (!isStatic || name != "stop" || signature != "()V" || !applicationClassExists(className) ||
      setting("service_stop", "missing") == "missing") {
    return nullptr;
  }
  Lock lock;
  stopMethods.push_back(new Method{className, name, signature, true});
  return stopMethods.back();
}

void runServiceStop(Env* env, const Method* method) {
  record("stop of " + escape(method->className));
  if (setting("service_stop", "missing") == "throw") {
    env->pending = newThrowable("java/lang/IllegalStateException", "thrown by stop");
    return;
  }
  const std::string until = setting("service_stop_until", "");
  if (!until.empty()) {
    waitForFile(until);
  }
  SetEvent(serviceStopEvent());
}

void serviceMainWaits() {
  const std::string action = setting("service_main", "");
  if (action.empty()) {
    return;
  }
  if (action.compare(0, 13, "wait_for_stop") != 0) {
    fail("unknown service_main " + action);
  }
  const std::string until = action.size() > 14 ? action.substr(14) : std::string();
  record("service main waits for stop");
  bool stopped = false;
  for (;;) {
    stopped = WaitForSingleObject(serviceStopEvent(), 10) == WAIT_OBJECT_0;
    if (stopped ||
        (!until.empty() && GetFileAttributesA(until.c_str()) != INVALID_FILE_ATTRIBUTES)) {
      break;
    }
  }
  record(stopped ? "service main ends after stop" : "service main ends by itself");
}

void serviceCreateWait() {
  const std::string until = setting("service_create_until", "");
  if (!until.empty()) {
    waitForFile(until);
  }
}

// ---------------------------------------------------------------------------
// Native interface

Env* enter(JNIEnv* jni, const char* function, bool allowedWithPending = false) {
  auto* env = reinterpret_cast<Env*>(jni);
  if (env == nullptr || env->magic != kEnvMagic) {
    fail(std::string(function) + " called with something that is not a JNIEnv");
  }
  if (env->thread != GetCurrentThreadId() || !env->attached) {
    fail(std::string(function) + " called through the JNIEnv of another or a detached thread");
  }
  if (env->pending != nullptr && !allowedWithPending) {
    fail(std::string(function) + " called with an exception pending (" + describe(env->pending) +
         ")");
  }
  return env;
}

jclass JNICALL findClass(JNIEnv* jni, const char* name) {
  Env* env = enter(jni, "FindClass");
  record("FindClass " + escape(name));
  if (!classExists(name)) {
    env->pending = newThrowable("java/lang/NoClassDefFoundError", name);
    return nullptr;
  }
  return static_cast<jclass>(ref(classObject(name)));
}

jthrowable JNICALL exceptionOccurred(JNIEnv* jni) {
  Env* env = enter(jni, "ExceptionOccurred", true);
  return static_cast<jthrowable>(ref(env->pending));
}

// Prints the throwable as the VM's uncaught-exception report does, on the
// current System.err, and clears it.
void JNICALL exceptionDescribe(JNIEnv* jni) {
  Env* env = enter(jni, "ExceptionDescribe", true);
  if (env->pending == nullptr) {
    record("ExceptionDescribe with nothing pending");
    return;
  }
  record("ExceptionDescribe " + escape(describe(env->pending)));
  println(systemErr, "Exception in thread \"main\" " + describe(env->pending));
  env->pending = nullptr;
}

void JNICALL deleteLocalRef(JNIEnv* jni, jobject handle) {
  enter(jni, "DeleteLocalRef", true);
  if (handle != nullptr) {
    (void)deref(handle, "DeleteLocalRef");
    reinterpret_cast<Ref*>(handle)->deleted = true;
  }
}

jclass JNICALL getObjectClass(JNIEnv* jni, jobject handle) {
  enter(jni, "GetObjectClass");
  Object* object = deref(handle, "GetObjectClass");
  if (object == nullptr) {
    fail("GetObjectClass of null");
  }
  record("GetObjectClass " + object->className);
  return static_cast<jclass>(ref(classObject(object->className)));
}

const Method* findMethod(const std::string& className, const std::string& name,
                         const std::string& signature, bool isStatic) {
  const std::string owner =
      !isStatic && isThrowableClass(className) ? "java/lang/Throwable" : className;
  for (const Method& method : kMethods) {
    if (method.className == owner && method.name == name && method.signature == signature &&
        method.isStatic == isStatic) {
      return &method;
    }
  }
  if (const Method* stop = findServiceStop(className, name, signature, isStatic)) {
    return stop;
  }
  if (isStatic && name == "main" && signature == kMainSignature &&
      applicationClassExists(className)) {
    Lock lock;
    mainMethods.push_back(new Method{className, name, signature, true});
    return mainMethods.back();
  }
  return nullptr;
}

jmethodID lookUpMethod(JNIEnv* jni, jclass clazz, const char* name, const char* signature,
                       bool isStatic) {
  const char* function = isStatic ? "GetStaticMethodID" : "GetMethodID";
  Env* env = enter(jni, function);
  const Object* type = derefKind(clazz, Kind::Class, function);
  record(std::string(function) + " " + escape(type->className) + " " + escape(name) + " " +
         escape(signature));
  const bool isMain =
      isStatic && std::strcmp(name, "main") == 0 && applicationClassExists(type->className);
  const std::string mainMethod = setting("main_method", "present");
  if (isMain && mainMethod == "missing_no_exception") {
    return nullptr;
  }
  const Method* method = isMain && mainMethod == "missing"
                             ? nullptr
                             : findMethod(type->className, name, signature, isStatic);
  if (method == nullptr) {
    method = secondaryMainMethod(type->className, name, signature, isStatic);
  }
  if (method == nullptr) {
    method = mainJarMethod(type->className, name, signature, isStatic);
  }
  if (method == nullptr) {
    env->pending = newThrowable("java/lang/NoSuchMethodError",
                                dotted(type->className) + "." + name + signature);
    return nullptr;
  }
  return reinterpret_cast<jmethodID>(const_cast<Method*>(method));
}

jmethodID JNICALL getMethodId(JNIEnv* jni, jclass clazz, const char* name, const char* signature) {
  return lookUpMethod(jni, clazz, name, signature, false);
}

jmethodID JNICALL getStaticMethodId(JNIEnv* jni, jclass clazz, const char* name,
                                    const char* signature) {
  return lookUpMethod(jni, clazz, name, signature, true);
}

const Method* methodOf(jmethodID id, const Object* type, bool isStatic, const char* function) {
  const auto* method = reinterpret_cast<const Method*>(id);
  if (method == nullptr || method->isStatic != isStatic ||
      (type != nullptr && method->className != type->className &&
       !(method->className == "java/lang/Throwable" && isThrowableClass(type->className)))) {
    fail(std::string(function) + " with a method of another class or kind");
  }
  return method;
}

jobject JNICALL newObjectV(JNIEnv* jni, jclass clazz, jmethodID id, va_list arguments) {
  Env* env = enter(jni, "NewObject");
  const Object* type = derefKind(clazz, Kind::Class, "NewObject");
  const Method* method = methodOf(id, type, false, "NewObject");
  if (method->name != "<init>") {
    fail("NewObject with a method that is not a constructor");
  }
  const std::string& name = type->className;
  if (name == "java/lang/String") {
    const Object* bytes = derefKind(va_arg(arguments, jobject), Kind::ByteArray, "new String");
    if (method->signature == "([B)V") {
      record("new String " + escape(bytes->bytes));
      return ref(newString(bytes->bytes));
    }
    // The constructor that names its character set; the double knows UTF-8.
    const Object* charset = derefKind(va_arg(arguments, jobject), Kind::String, "new String");
    record("new String " + escape(bytes->bytes) + " as " + escape(charset->bytes));
    if (charset->bytes != "UTF-8") {
      fail("new String with the character set " + escape(charset->bytes));
    }
    Object* string = newString(bytes->bytes);
    string->text = decode(bytes->bytes, CP_UTF8);
    return ref(string);
  }
  if (name == "java/io/FileOutputStream") {
    const Object* fileName =
        derefKind(va_arg(arguments, jobject), Kind::String, "new FileOutputStream");
    record("new FileOutputStream " + escape(fileName->bytes));
    const HANDLE file =
        CreateFileW(fileName->text.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      env->pending = newThrowable("java/io/FileNotFoundException",
                                  fileName->bytes + " (The system cannot find the path specified)");
      return nullptr;
    }
    Object* stream = newObject(Kind::FileStream, name);
    stream->file = file;
    stream->bytes = fileName->bytes;
    return ref(stream);
  }
  if (name == "java/io/PrintStream") {
    Object* target = deref(va_arg(arguments, jobject), "new PrintStream");
    if (target == nullptr ||
        (target->kind != Kind::FileStream && target->kind != Kind::ByteStream)) {
      fail("new PrintStream on something that is not an output stream");
    }
    record("new PrintStream on " + target->className);
    Object* print = newObject(Kind::PrintStream, name);
    print->target = target;
    return ref(print);
  }
  if (name == "java/io/ByteArrayOutputStream") {
    record("new ByteArrayOutputStream");
    return ref(newObject(Kind::ByteStream, name));
  }
  if (name == "java/util/jar/JarFile") {
    return newJarFile(env, va_arg(arguments, jobject));
  }
  fail("NewObject of " + name);
}

jobject JNICALL newObjectVarargs(JNIEnv* jni, jclass clazz, jmethodID id, ...) {
  va_list arguments;
  va_start(arguments, id);
  const jobject result = newObjectV(jni, clazz, id, arguments);
  va_end(arguments);
  return result;
}

DWORD WINAPI lingeringWorker(void* parameter) {
  Sleep(static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parameter)));
  record("worker done");
  println(systemOut, "worker done");
  return 0;
}

// What the application's main does; the script chooses.
void runMain(Env* env, const Method* method, Object* arguments) {
  if (arguments == nullptr) {
    record("main of " + escape(method->className) + " with null");
  } else {
    record("main of " + escape(method->className) +
           " argc=" + std::to_string(arguments->elements.size()));
    for (std::size_t i = 0; i < arguments->elements.size(); ++i) {
      const Object* argument = arguments->elements[i];
      record("arg[" + std::to_string(i) +
             "]=" + (argument == nullptr ? "null" : escape(argument->bytes)));
      if (argument != nullptr) {
        record("argtext[" + std::to_string(i) + "]=" + codePoints(argument->text));
      }
    }
  }
  println(systemOut, "main runs");
  println(systemErr, "to System.err");
  singleInstanceMain();
  serviceMainWaits();
  const std::string action = setting("main", "return");
  if (action == "throw") {
    env->pending = newThrowable("java/lang/IllegalStateException", "thrown by main");
  } else if (action.compare(0, 5, "exit:") == 0) {
    const auto code = static_cast<UINT>(std::strtol(action.c_str() + 5, nullptr, 10));
    record("main calls System.exit(" + std::to_string(code) + ")");
    archiveAtExit(code);
    ExitProcess(code);
  } else if (action.compare(0, 7, "thread:") == 0) {
    const auto delay = static_cast<std::uintptr_t>(std::strtoul(action.c_str() + 7, nullptr, 10));
    const HANDLE worker =
        CreateThread(nullptr, 0, lingeringWorker, reinterpret_cast<void*>(delay), 0, nullptr);
    Lock lock;
    nonDaemonThreads.push_back(worker);
  } else if (action != "return") {
    fail("unknown main action " + action);
  }
}

void JNICALL callStaticVoidMethodV(JNIEnv* jni, jclass clazz, jmethodID id, va_list arguments) {
  Env* env = enter(jni, "CallStaticVoidMethod");
  const Object* type = derefKind(clazz, Kind::Class, "CallStaticVoidMethod");
  const Method* method = methodOf(id, type, true, "CallStaticVoidMethod");
  if (method->name == "main") {
    runMain(env, method, deref(va_arg(arguments, jobject), "main"));
    return;
  }
  if (method->name == "secondaryMain") {
    runVoidSecondaryMain(derefKind(va_arg(arguments, jobject), Kind::ObjectArray, "secondaryMain"));
    return;
  }
  if (method->name == "stop") {
    runServiceStop(env, method);
    return;
  }
  if (method->name == "exit") {
    const jint code = va_arg(arguments, jint);
    record("System.exit(" + std::to_string(code) + ")");
    archiveAtExit(static_cast<UINT>(code));
    ExitProcess(static_cast<UINT>(code));
  }
  Object* stream = derefKind(va_arg(arguments, jobject), Kind::PrintStream, "System.setOut/Err");
  const std::string target =
      stream->target->kind == Kind::ByteStream ? "a byte array" : escape(stream->target->bytes);
  record("System." + method->name + " " + target);
  (method->name == "setOut" ? systemOut : systemErr) = stream;
}

void JNICALL callStaticVoidMethod(JNIEnv* jni, jclass clazz, jmethodID id, ...) {
  va_list arguments;
  va_start(arguments, id);
  callStaticVoidMethodV(jni, clazz, id, arguments);
  va_end(arguments);
}

void JNICALL callVoidMethodV(JNIEnv* jni, jobject handle, jmethodID id, va_list arguments) {
  enter(jni, "CallVoidMethod");
  Object* object = deref(handle, "CallVoidMethod");
  if (object == nullptr) {
    fail("CallVoidMethod on null");
  }
  const Method* method = methodOf(id, nullptr, false, "CallVoidMethod");
  jobject unused = nullptr;
  if (mainJarCall(object, method, arguments, unused)) {
    return;
  }
  if (method->name != "printStackTrace" || object->kind != Kind::Throwable) {
    fail("CallVoidMethod of " + method->name);
  }
  Object* stream = derefKind(va_arg(arguments, jobject), Kind::PrintStream, "printStackTrace");
  record("printStackTrace of " + object->className);
  println(stream, describe(object));
  println(stream, "\tat app.Main.main(Main.java)");
}

void JNICALL callVoidMethod(JNIEnv* jni, jobject handle, jmethodID id, ...) {
  va_list arguments;
  va_start(arguments, id);
  callVoidMethodV(jni, handle, id, arguments);
  va_end(arguments);
}

jobject JNICALL callObjectMethodV(JNIEnv* jni, jobject handle, jmethodID id, va_list arguments) {
  enter(jni, "CallObjectMethod");
  Object* object = deref(handle, "CallObjectMethod");
  const Method* method = methodOf(id, nullptr, false, "CallObjectMethod");
  jobject result = nullptr;
  if (object != nullptr && mainJarCall(object, method, arguments, result)) {
    return result;
  }
  if (object == nullptr || object->kind != Kind::ByteStream || method->name != "toString") {
    fail("CallObjectMethod of " + method->name);
  }
  record("ByteArrayOutputStream.toString " + escape(object->bytes));
  return ref(newString(object->bytes));
}

jobject JNICALL callObjectMethod(JNIEnv* jni, jobject handle, jmethodID id, ...) {
  va_list arguments;
  va_start(arguments, id);
  const jobject result = callObjectMethodV(jni, handle, id, arguments);
  va_end(arguments);
  return result;
}

jbyteArray JNICALL newByteArray(JNIEnv* jni, jsize length) {
  enter(jni, "NewByteArray");
  if (length < 0) {
    fail("NewByteArray with a negative length");
  }
  Object* array = newObject(Kind::ByteArray, "[B");
  array->bytes.assign(static_cast<std::size_t>(length), '\0');
  return static_cast<jbyteArray>(ref(array));
}

void JNICALL setByteArrayRegion(JNIEnv* jni, jbyteArray handle, jsize start, jsize length,
                                const jbyte* bytes) {
  Env* env = enter(jni, "SetByteArrayRegion");
  Object* array = derefKind(handle, Kind::ByteArray, "SetByteArrayRegion");
  if (start < 0 || length < 0 ||
      static_cast<std::size_t>(start) + static_cast<std::size_t>(length) > array->bytes.size()) {
    env->pending = newThrowable("java/lang/ArrayIndexOutOfBoundsException", "SetByteArrayRegion");
    return;
  }
  if (length > 0) {
    std::memcpy(&array->bytes[static_cast<std::size_t>(start)], bytes,
                static_cast<std::size_t>(length));
  }
}

jobjectArray JNICALL newObjectArray(JNIEnv* jni, jsize length, jclass clazz, jobject initial) {
  enter(jni, "NewObjectArray");
  const Object* type = derefKind(clazz, Kind::Class, "NewObjectArray");
  if (length < 0) {
    fail("NewObjectArray with a negative length");
  }
  Object* array = newObject(Kind::ObjectArray, "[L" + type->className + ";");
  array->elements.assign(static_cast<std::size_t>(length), deref(initial, "NewObjectArray"));
  return static_cast<jobjectArray>(ref(array));
}

void JNICALL setObjectArrayElement(JNIEnv* jni, jobjectArray handle, jsize index, jobject value) {
  Env* env = enter(jni, "SetObjectArrayElement");
  Object* array = derefKind(handle, Kind::ObjectArray, "SetObjectArrayElement");
  if (index < 0 || static_cast<std::size_t>(index) >= array->elements.size()) {
    env->pending =
        newThrowable("java/lang/ArrayIndexOutOfBoundsException", "SetObjectArrayElement");
    return;
  }
  array->elements[static_cast<std::size_t>(index)] = deref(value, "SetObjectArrayElement");
}

// Only the names of character sets come this way: plain ASCII.
jstring JNICALL newStringUtf(JNIEnv* jni, const char* characters) {
  enter(jni, "NewStringUTF");
  record(std::string("NewStringUTF ") + escape(characters));
  Object* string = newString(characters);
  string->text = decode(characters, CP_UTF8);
  return static_cast<jstring>(ref(string));
}

const char* JNICALL getStringUtfChars(JNIEnv* jni, jstring handle, jboolean* isCopy) {
  enter(jni, "GetStringUTFChars");
  const Object* string = derefKind(handle, Kind::String, "GetStringUTFChars");
  const std::string characters = modifiedUtf8(string->text);
  auto* copy = static_cast<char*>(std::malloc(characters.size() + 1));
  std::memcpy(copy, characters.c_str(), characters.size() + 1);
  if (isCopy != nullptr) {
    *isCopy = JNI_TRUE;
  }
  Lock lock;
  lentCharacters[copy] = GetCurrentThreadId();
  return copy;
}

void JNICALL releaseStringUtfChars(JNIEnv* jni, jstring handle, const char* characters) {
  enter(jni, "ReleaseStringUTFChars", true);
  (void)derefKind(handle, Kind::String, "ReleaseStringUTFChars");
  Lock lock;
  if (lentCharacters.erase(characters) != 1) {
    fail("ReleaseStringUTFChars of characters that were not lent");
  }
  std::free(const_cast<char*>(characters));
}

// ---------------------------------------------------------------------------
// Single instance: secondaryMain in both forms, called by the launcher's
// request workers, and a main that lives until the test lets it go, so that
// second starts can reach a running first instance.

const char* const kSecondaryVoid = "([Ljava/lang/String;)V";
const char* const kSecondaryInt = "([Ljava/lang/String;)I";

std::vector<Method*> secondaryMethods;

// The application class's secondaryMain in the form the script gives it.
const Method* secondaryMainMethod(const std::string& className, const std::string& name,
                                  const std::string& signature, bool isStatic) {
  const std::string form = setting("single_instance_secondary", "");
  const bool wanted = (form == "void" && signature == kSecondaryVoid) ||
                      (form == "int" && signature == kSecondaryInt);
  if (!isStatic || name != "secondaryMain" || !wanted || !applicationClassExists(className)) {
    return nullptr;
  }
  Lock lock;
  secondaryMethods.push_back(new Method{className, name, signature, true});
  return secondaryMethods.back();
}

void waitForFile(const std::string& path) {
  while (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    Sleep(10);
  }
}

// One line with every argument, as the Java probes of the Linux tests write it.
void recordSecondaryArguments(const Object* arguments) {
  std::string line = "secondary argc=" + std::to_string(arguments->elements.size());
  for (const Object* argument : arguments->elements) {
    line += " [" + (argument == nullptr ? std::string("null") : escape(argument->bytes)) + "]";
  }
  record(line);
}

void runVoidSecondaryMain(const Object* arguments) {
  recordSecondaryArguments(arguments);
  const std::string until = setting("single_instance_void_until", "");
  if (!until.empty()) {
    waitForFile(until);
  }
  record("secondary ends");
}

jint JNICALL callStaticIntMethodV(JNIEnv* jni, jclass clazz, jmethodID id, va_list arguments) {
  Env* env = enter(jni, "CallStaticIntMethod");
  const Object* type = derefKind(clazz, Kind::Class, "CallStaticIntMethod");
  const Method* method = methodOf(id, type, true, "CallStaticIntMethod");
  if (method->name != "secondaryMain") {
    fail("CallStaticIntMethod of " + method->name);
  }
  const Object* array =
      derefKind(va_arg(arguments, jobject), Kind::ObjectArray, "secondaryMain arguments");
  recordSecondaryArguments(array);
  const std::string first = array->elements.empty() || array->elements[0] == nullptr
                                ? std::string()
                                : array->elements[0]->bytes;
  if (first == "throw") {
    env->pending = newThrowable("java/lang/IllegalStateException", "thrown by secondaryMain");
    return 0;
  }
  char* end = nullptr;
  const long number = std::strtol(first.c_str(), &end, 10);
  return !first.empty() && *end == '\0' ? static_cast<jint>(number)
                                        : static_cast<jint>(array->elements.size());
}

jint JNICALL callStaticIntMethod(JNIEnv* jni, jclass clazz, jmethodID id, ...) {
  va_list arguments;
  va_start(arguments, id);
  const jint result = callStaticIntMethodV(jni, clazz, id, arguments);
  va_end(arguments);
  return result;
}

void JNICALL exceptionClear(JNIEnv* jni) {
  Env* env = enter(jni, "ExceptionClear", true);
  record(env->pending == nullptr ? "ExceptionClear with nothing pending"
                                 : "ExceptionClear " + escape(describe(env->pending)));
  env->pending = nullptr;
}

// Called by main before its action.
void singleInstanceMain() {
  const std::string ready = setting("single_instance_ready", "");
  if (!ready.empty()) {
    const HANDLE file = CreateFileA(ready.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    CloseHandle(file);
  }
  const std::string until = setting("single_instance_main_until", "");
  if (!until.empty()) {
    waitForFile(until);
    record("main goes on");
  }
}

// Called by JNI_CreateJavaVM before it answers: the test holds the VM in
// its creation until a second start has reached the first instance.
void singleInstanceCreateWait() {
  const std::string until = setting("single_instance_create_until", "");
  if (!until.empty()) {
    waitForFile(until);
    record("JNI_CreateJavaVM goes on");
  }
}

// ---------------------------------------------------------------------------
// Main jar and Java version: the launcher reads the main class from a jar's
// manifest through java.util.jar.JarFile, and asks the runtime whether it
// takes the JNI version of Java 9 before it reads JDK_JAVA_OPTIONS.

struct MainJarMethod {
  const char* className;
  const char* name;
  const char* signature;
};

const MainJarMethod kMainJarMethods[] = {
    {"java/util/jar/JarFile", "<init>", "(Ljava/lang/String;)V"},
    {"java/util/jar/JarFile", "getManifest", "()Ljava/util/jar/Manifest;"},
    {"java/util/jar/JarFile", "close", "()V"},
    {"java/util/jar/Manifest", "getMainAttributes", "()Ljava/util/jar/Attributes;"},
    {"java/util/jar/Attributes", "getValue", "(Ljava/lang/String;)Ljava/lang/String;"},
    {"java/lang/String", "getBytes", "()[B"},
    {"java/lang/String", "getBytes", "(Ljava/lang/String;)[B"},
};

std::vector<Method*> mainJarMethods;

bool mainJarClassExists(const std::string& name) {
  return name == "java/util/jar/JarFile" || name == "java/util/jar/Manifest" ||
         name == "java/util/jar/Attributes" || name == "java/nio/file/NoSuchFileException";
}

const Method* mainJarMethod(const std::string& className, const std::string& name,
                            const std::string& signature, bool isStatic) {
  for (const MainJarMethod& known : kMainJarMethods) {
    if (!isStatic && className == known.className && name == known.name &&
        signature == known.signature) {
      Lock lock;
      mainJarMethods.push_back(new Method{className, name, signature, false});
      return mainJarMethods.back();
    }
  }
  return nullptr;
}

jobject newJarFile(Env* env, jobject path) {
  const Object* name = derefKind(path, Kind::String, "new JarFile");
  record("new JarFile " + escape(name->bytes));
  if (GetFileAttributesW(name->text.c_str()) == INVALID_FILE_ATTRIBUTES) {
    env->pending = newThrowable("java/nio/file/NoSuchFileException", name->bytes);
    return nullptr;
  }
  Object* jar = newObject(Kind::JarFile, "java/util/jar/JarFile");
  jar->bytes = name->bytes;
  return ref(jar);
}

// The calls on the jar's objects and String.getBytes; false for any other.
bool mainJarCall(Object* object, const Method* method, va_list arguments, jobject& result) {
  const std::string& name = method->name;
  if (object->kind == Kind::JarFile && name == "getManifest") {
    record("JarFile.getManifest");
    result = setting("main_jar_manifest", "") == "none"
                 ? nullptr
                 : ref(newObject(Kind::Manifest, "java/util/jar/Manifest"));
  } else if (object->kind == Kind::JarFile && name == "close") {
    record("JarFile.close");
  } else if (object->kind == Kind::Manifest && name == "getMainAttributes") {
    record("Manifest.getMainAttributes");
    result = ref(newObject(Kind::Attributes, "java/util/jar/Attributes"));
  } else if (object->kind == Kind::Attributes && name == "getValue") {
    const Object* key = derefKind(va_arg(arguments, jobject), Kind::String, "getValue");
    record("Attributes.getValue " + escape(key->bytes));
    const std::string value = setting("main_jar_main_class", "");
    // A manifest is UTF-8, whatever the default character set.
    Object* string = nullptr;
    if (key->bytes == "Main-Class" && !value.empty()) {
      string = newString(value);
      string->text = decode(value, CP_UTF8);
    }
    result = string == nullptr ? nullptr : ref(string);
  } else if (object->kind == Kind::String && name == "getBytes") {
    // getBytes() encodes in the default character set, getBytes(name) in
    // the one named; only UTF-8 is named by the launcher.
    UINT codePage = defaultCharsetCodePage();
    std::string shown = "String.getBytes " + codePoints(object->text);
    if (method->signature != "()[B") {
      const Object* charset = derefKind(va_arg(arguments, jobject), Kind::String, "getBytes");
      shown += " as " + escape(charset->bytes);
      if (charset->bytes != "UTF-8") {
        fail("getBytes with the character set " + escape(charset->bytes));
      }
      codePage = CP_UTF8;
    }
    record(shown);
    Object* bytes = newObject(Kind::ByteArray, "[B");
    bytes->bytes = encode(object->text, codePage);
    result = ref(bytes);
  } else {
    return false;
  }
  return true;
}

jsize JNICALL getArrayLength(JNIEnv* jni, jarray handle) {
  enter(jni, "GetArrayLength");
  const Object* array = deref(handle, "GetArrayLength");
  if (array == nullptr || array->kind != Kind::ByteArray) {
    fail("GetArrayLength of something that is not a byte array");
  }
  return static_cast<jsize>(array->bytes.size());
}

void JNICALL getByteArrayRegion(JNIEnv* jni, jbyteArray handle, jsize start, jsize length,
                                jbyte* bytes) {
  Env* env = enter(jni, "GetByteArrayRegion");
  const Object* array = derefKind(handle, Kind::ByteArray, "GetByteArrayRegion");
  if (start < 0 || length < 0 ||
      static_cast<std::size_t>(start) + static_cast<std::size_t>(length) > array->bytes.size()) {
    env->pending = newThrowable("java/lang/ArrayIndexOutOfBoundsException", "GetByteArrayRegion");
    return;
  }
  if (length > 0) {
    std::memcpy(bytes, &array->bytes[static_cast<std::size_t>(start)],
                static_cast<std::size_t>(length));
  }
}

// A runtime accepts the JNI versions up to its own Java version's.
jint answerDefaultArgsQuery(jint version) {
  const jint feature = numberSetting("java_feature_version", 17);
  return version >= JNI_VERSION_9 && feature < 9 ? JNI_EVERSION : JNI_OK;
}

// Class-data archive: a VM that records the classes it loads where the
// launcher asks (-XX:DumpLoadedClassList=), as JDK 13 and later do, and
// ends the process through the C runtime's exit when the program calls
// System.exit, as the VM does, so that the launcher's exit handlers run.

std::string classListOutput;
bool archiveInPlay = false;

// Called by JNI_CreateJavaVM with the options it got.
void archiveOptions(const JavaVMInitArgs* arguments) {
  static const char prefix[] = "-XX:DumpLoadedClassList=";
  for (jint i = 0; i < arguments->nOptions; ++i) {
    const std::string option = arguments->options[i].optionString;
    if (option.compare(0, sizeof prefix - 1, prefix) == 0) {
      classListOutput = option.substr(sizeof prefix - 1);
    }
    archiveInPlay = archiveInPlay || !classListOutput.empty() ||
                    option.compare(0, 22, "-XX:SharedArchiveFile=") == 0;
  }
  if (classListOutput.empty()) {
    return;
  }
  const HANDLE file = CreateFileA(classListOutput.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  static const char list[] = "app/Main\n";
  DWORD written = 0;
  const bool done = file != INVALID_HANDLE_VALUE &&
                    WriteFile(file, list, sizeof list - 1, &written, nullptr) != FALSE;
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
  }
  record("class list written to " + classListOutput + (done ? "" : " FAILED"));
}

void archiveAtDestroy() {}

// Other tests end the process as before, without the C runtime's exit.
void archiveAtExit(UINT code) {
  if (archiveInPlay) {
    record("the C runtime's exit with " + std::to_string(code));
    std::exit(static_cast<int>(code));
  }
}

// ---------------------------------------------------------------------------
// The function table: every slot the launcher has no business calling ends
// the process with the slot's index in the JNI function table. The C++
// members of JNIEnv that take "..." call the V slots, so both are filled.

template <std::size_t Slot>
void JNICALL unexpectedCall() {
  fail("unexpected call of JNI function " + std::to_string(Slot));
}

using Slot = void(JNICALL*)();
constexpr std::size_t kSlotCount = sizeof(JNINativeInterface_) / sizeof(Slot);

template <std::size_t... Slots>
JNINativeInterface_ unexpectedTable(std::index_sequence<Slots...> /*slots*/) {
  const Slot slots[] = {&unexpectedCall<Slots>...};
  static_assert(sizeof slots == sizeof(JNINativeInterface_), "one slot per table entry");
  JNINativeInterface_ table;
  std::memcpy(&table, slots, sizeof table);
  return table;
}

JNINativeInterface_ makeNativeInterface() {
  JNINativeInterface_ table = unexpectedTable(std::make_index_sequence<kSlotCount>());
  table.reserved0 = nullptr;
  table.reserved1 = nullptr;
  table.reserved2 = nullptr;
  table.reserved3 = nullptr;
  table.FindClass = findClass;
  table.ExceptionOccurred = exceptionOccurred;
  table.ExceptionDescribe = exceptionDescribe;
  table.DeleteLocalRef = deleteLocalRef;
  table.GetObjectClass = getObjectClass;
  table.GetMethodID = getMethodId;
  table.GetStaticMethodID = getStaticMethodId;
  table.NewObject = newObjectVarargs;
  table.NewObjectV = newObjectV;
  table.CallStaticVoidMethod = callStaticVoidMethod;
  table.CallStaticVoidMethodV = callStaticVoidMethodV;
  table.CallVoidMethod = callVoidMethod;
  table.CallVoidMethodV = callVoidMethodV;
  table.CallObjectMethod = callObjectMethod;
  table.CallObjectMethodV = callObjectMethodV;
  table.NewByteArray = newByteArray;
  table.SetByteArrayRegion = setByteArrayRegion;
  table.NewObjectArray = newObjectArray;
  table.SetObjectArrayElement = setObjectArrayElement;
  table.GetStringUTFChars = getStringUtfChars;
  table.NewStringUTF = newStringUtf;
  table.CallStaticIntMethod = callStaticIntMethod;
  table.CallStaticIntMethodV = callStaticIntMethodV;
  table.ExceptionClear = exceptionClear;
  table.ReleaseStringUTFChars = releaseStringUtfChars;
  table.GetArrayLength = getArrayLength;
  table.GetByteArrayRegion = getByteArrayRegion;
  return table;
}

const JNINativeInterface_ nativeInterface = makeNativeInterface();

Env* newEnv() {
  auto* env = new Env{};
  env->jni.functions = &nativeInterface;
  env->thread = GetCurrentThreadId();
  return env;
}

// ---------------------------------------------------------------------------
// Invocation interface

std::map<DWORD, Env*> envs;

Env* envOfThisThread() {
  Lock lock;
  const auto found = envs.find(GetCurrentThreadId());
  return found == envs.end() || !found->second->attached ? nullptr : found->second;
}

jint JNICALL destroyJavaVm(JavaVM* /*vm*/) {
  record("DestroyJavaVM");
  std::vector<HANDLE> threads;
  {
    Lock lock;
    threads = nonDaemonThreads;
  }
  // Like a VM, wait for the program's non-daemon threads.
  for (const HANDLE thread : threads) {
    WaitForSingleObject(thread, INFINITE);
  }
  archiveAtDestroy();
  record("DestroyJavaVM returns");
  return JNI_OK;
}

jint attach(void** penv, const char* function) {
  record(function);
  if (!vmCreated) {
    fail(std::string(function) + " before the VM exists");
  }
  Env* env = envOfThisThread();
  if (env == nullptr) {
    env = newEnv();
    Lock lock;
    envs[env->thread] = env;
  }
  *penv = env;
  return JNI_OK;
}

jint JNICALL attachCurrentThread(JavaVM* /*vm*/, void** penv, void* /*arguments*/) {
  return attach(penv, "AttachCurrentThread");
}

jint JNICALL attachCurrentThreadAsDaemon(JavaVM* /*vm*/, void** penv, void* /*arguments*/) {
  return attach(penv, "AttachCurrentThreadAsDaemon");
}

jint JNICALL detachCurrentThread(JavaVM* /*vm*/) {
  record("DetachCurrentThread");
  Env* env = envOfThisThread();
  if (env == nullptr) {
    fail("DetachCurrentThread on a thread that is not attached");
  }
  if (env->pending != nullptr) {
    record("DetachCurrentThread with " + describe(env->pending) + " pending");
  }
  {
    Lock lock;
    for (const auto& lent : lentCharacters) {
      if (lent.second == GetCurrentThreadId()) {
        fail("DetachCurrentThread with string characters never released");
      }
    }
  }
  env->attached = false;
  return numberSetting("detach_result", JNI_OK);
}

jint JNICALL getEnv(JavaVM* /*vm*/, void** penv, jint version) {
  record("GetEnv " + hex(version));
  Env* env = envOfThisThread();
  *penv = env;
  return env == nullptr ? JNI_EDETACHED : JNI_OK;
}

const JNIInvokeInterface_ invokeInterface = {nullptr,
                                             nullptr,
                                             nullptr,
                                             destroyJavaVm,
                                             attachCurrentThread,
                                             detachCurrentThread,
                                             getEnv,
                                             attachCurrentThreadAsDaemon};

// The reserved stack of the calling thread, which the launcher sizes from
// -Xss or from the runtime's default.
unsigned long long currentStackReservation() {
  ULONG_PTR low = 0;
  ULONG_PTR high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  return high - low;
}

// The JNI 1.1 initialisation record as a VM of that version declared it;
// written out here on its own, so that a mistake in the launcher's copy
// shows as a wrong stack size rather than being shared.
struct Jdk11InitArgs {
  jint version;
  char** properties;
  jint checkSource;
  jint nativeStackSize;
  jint javaStackSize;
  jint minHeapSize;
  jint maxHeapSize;
  jint verifyMode;
  char* classpath;
  jint(JNICALL* vfprintf)(FILE* fp, const char* format, va_list args);
  void(JNICALL* exit)(jint code);
  void(JNICALL* abort)();
  jint enableClassGC;
  jint enableVerboseGC;
  jint disableAsyncGC;
  jint verbose;
  jboolean debugging;
  jint debugPort;
};

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD reason, void* /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) {
    loaderThread = GetCurrentThreadId();
  }
  return TRUE;
}

// A current VM no longer supports version 1.1, so it answers with an error,
// yet it still reports its default Java stack size in the 1.1 record.
jint jvmDoubleDefaultArgs(void* arguments) {
  auto* record11 = static_cast<Jdk11InitArgs*>(arguments);
  record("JNI_GetDefaultJavaVMInitArgs version=" + hex(record11->version));
  if (record11->version != JNI_VERSION_1_1) {
    return answerDefaultArgsQuery(record11->version);
  }
  record11->version = JNI_VERSION_1_2;
  record11->javaStackSize = numberSetting("java_stack_size", 0);
  return JNI_ERR;
}

JNIEXPORT jint JNICALL JNI_CreateJavaVM(JavaVM** pvm, void** penv, void* rawArguments) {
  const auto* arguments = static_cast<const JavaVMInitArgs*>(rawArguments);
  record("JNI_CreateJavaVM version=" + hex(arguments->version) +
         " nOptions=" + std::to_string(arguments->nOptions) +
         " options=" + (arguments->options == nullptr ? "null" : "set") +
         " ignoreUnrecognized=" + std::to_string(arguments->ignoreUnrecognized));
  for (jint i = 0; i < arguments->nOptions; ++i) {
    const JavaVMOption& option = arguments->options[i];
    record("option=" + escape(option.optionString));
    // A VM reads its options in the process's code page.
    record("optiontext=" + codePoints(decode(option.optionString, CP_ACP)));
    if (option.extraInfo != nullptr) {
      record("option with extraInfo");
    }
  }
  for (const char* name : {"QV_JVM_PATH", "QV_JVM_HOME", "Path"}) {
    record(std::string("env ") + name + "=" + escape(environmentVariable(name)));
  }
  record("stack=" + std::to_string(currentStackReservation()));
  record(std::string("thread=") + (GetCurrentThreadId() == loaderThread ? "loader" : "own"));
  if (const char* helper = jvmDoubleHelperName()) {
    record(std::string("helper ") + helper);
  }
  singleInstanceCreateWait();
  serviceCreateWait();
  archiveOptions(arguments);
  const jint result = numberSetting("create_result", JNI_OK);
  if (result != JNI_OK) {
    record("JNI_CreateJavaVM returns " + std::to_string(result));
    return result;
  }
  if (vmCreated) {
    return JNI_EEXIST;
  }
  vmCreated = true;
  systemOut = consoleStream(STD_OUTPUT_HANDLE);
  systemErr = consoleStream(STD_ERROR_HANDLE);
  theVm.functions = &invokeInterface;
  Env* env = newEnv();
  envs[env->thread] = env;
  *pvm = &theVm;
  *penv = env;
  return JNI_OK;
}

}  // extern "C"
