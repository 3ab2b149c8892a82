// Characterisation of a whole start on the fake machine: for a
// configuration, a command line, an environment and the runtimes there are,
// the exact option list the VM is handed, what main receives, the messages
// printed and the decision trace. It pins what the start does today, so that
// a change of the code's shape that changes any of it shows here.
//
// Each row is written as the transcript the start leaves: its steps'
// results, the VM's options one per line, main's arguments, standard output
// (the messages) and standard error (the trace and the notes).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/keys.h"
#include "core/launcher_version.h"
#include "fakes/fake_platform.h"
#include "fakes/fake_ui.h"
#include "start/launcher_context.h"

namespace launcher {
namespace {

const char* const kIni = "C:\\App\\tool.ini";

struct Setting {
  const char* section;
  const char* key;
  const char* value;
};

// The runtimes of the fake machine.
enum class Runtime {
  None,       // none at all: the missing-runtime dialog shows
  Private,    // C:\App\jre, of no known version
  Private17,  // C:\App\jre with a release file of 17.0.2 and a java command
};

struct Row {
  const char* name;
  std::vector<Setting> settings;
  std::vector<std::string> arguments;
  std::map<std::string, std::string> environment;
  Runtime runtime = Runtime::Private;
  bool threadsRun = true;  // the Java thread can be started
  int createCode = 0;      // JNI_CreateJavaVM's answer
  // The rest of the machine, when a row needs more of it.
  void (*more)() = nullptr;
  const char* transcript;
};

void setUpMachine(const Row& row) {
  fake::reset();
  fake::resetUi();
  fake::state().environment = {{"Path", "C:\\Windows"}, {"QV_LAUNCHER_TRACE", "1"}};
  for (const auto& [name, value] : row.environment) {
    fake::state().environment[name] = value;
  }
  fake::state().arguments = row.arguments;
  for (const Setting& setting : row.settings) {
    fake::setIni(kIni, setting.section, setting.key, setting.value);
  }
  if (row.runtime != Runtime::None) {
    fake::state().existingFiles = {"C:\\App\\jre\\bin\\java.dll",
                                   "C:\\App\\jre\\bin\\client\\jvm.dll"};
  }
  if (row.runtime == Runtime::Private17) {
    fake::state().files["C:\\App\\jre\\release"].content = "JAVA_VERSION=\"17.0.2\"\n";
    fake::state().files["C:\\App\\jre\\bin\\java.exe"].content = "java";
  }
  fake::state().threadsRun = row.threadsRun;
  fake::state().vm.createCode = row.createCode;
  if (row.more != nullptr) {
    row.more();
  }
}

std::string lines(const std::vector<std::string>& texts) {
  std::string result;
  for (const std::string& text : texts) {
    result += "  " + text + "\n";
  }
  return result;
}

std::string indented(const std::string& text) {
  std::string result;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::size_t stop = end == std::string::npos ? text.size() : end;
    result += "  " + text.substr(start, stop - start) + "\n";
    start = stop + 1;
  }
  return result;
}

// Runs the start as main does (without service mode) and writes down what
// it left.
std::string transcriptOf(const Row& row) {
  setUpMachine(row);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::string steps;
  {
    LauncherContext context;
    const bool initialized = context.initialize();
    steps += std::string("initialize: ") + (initialized ? "true" : "false") + "\n";
    if (initialized) {
      steps += "run: " + std::to_string(context.run()) + "\n";
    }
  }
  const std::string messages = testing::internal::GetCapturedStdout();
  std::string trace = testing::internal::GetCapturedStderr();
  // Every trace starts with the launcher's version, which the transcripts
  // leave out so that a new version changes none of them.
  const std::string versionLine = std::string("launcher ") + kLauncherVersion + "\n";
  if (trace.starts_with(versionLine)) {
    trace.erase(0, versionLine.size());
  } else if (!trace.empty()) {
    ADD_FAILURE() << "the trace does not start with " << versionLine;
  }
  const fake::VmScript& vm = fake::state().vm;
  std::string transcript = steps;
  if (vm.created) {
    transcript += "options:\n" + lines(vm.options);
    transcript += std::string("exit hook: ") + (vm.exitHook ? "yes" : "no") + "\n";
  } else {
    transcript += "no VM\n";
  }
  if (vm.mainCalled) {
    transcript += "main:\n" + lines(vm.mainArguments);
  }
  for (const std::string& folder : fake::state().currentDirectories) {
    transcript += "working folder: " + folder + "\n";
  }
  for (const fake::ProfileWrite& write : fake::state().writes) {
    transcript += "written: " + write.file + " [" + write.section + "] " + write.key + " = " +
                  write.value + "\n";
  }
  transcript += "Path: " + fake::state().environment["Path"] + "\n";
  transcript += "messages:\n" + indented(messages);
  transcript += "trace:\n" + indented(trace);
  transcript += "events:\n" + lines(fake::state().events);
  return transcript;
}

const Setting kMainClass{kRuntimeSection, "Main Class", "app.Main"};
const Setting kClassPath{kClassPathSection, "Class Path", "app.jar"};

const Row kRows[] = {
    {"a class path and two arguments; the Java thread runs the VM",
     {kMainClass, kClassPath},
     {"a", "b c"},
     {},
     Runtime::Private,
     true,
     0,
     nullptr,
     R"(initialize: true
run: 0
options:
  -Djava.class.path=app.jar
  -Dsun.java.command=app.Main a b c
  -Dsun.java.launcher=SUN_STANDARD
exit hook: no
main:
  a
  b c
Path: C:\Windows;C:\App\jre\bin
messages:
trace:
  configuration file: C:\App\tool.ini
  [Java Runtime Environment] Minimum Version = ""
  [Java Runtime Environment] Maximum Version = ""
  [Application] Application Type = ""
  [Application] Single Instance = ""
  [Java Runtime Environment] Preferred versions = ""
  [Product Information] Product Code = ""
  [Product Information] Product Name = ""
  [Java Runtime Environment] JRE Path = ""
  [Java Runtime Environment] JVM Type = ""
  [Java Runtime Environment] JVM Source = ""
  [Java Runtime Environment] VM Provider = ""
  [Java Runtime Environment] Main Class = "app.Main"
  [Application] Failure Check = ""
  [Application] Override WorkingDir = ""
  [Java Runtime Environment] System Path = ""
  [Java Runtime Environment] Library Path = ""
  [Class Path] Class Path = "app.jar"
  [Java Runtime Environment] Virtual Machine Parameters = ""
  [Application] Output File = ""
  [Application] Error File = ""
  [Application] Arguments = ""
  [Java Runtime Environment] Class Data Archive = ""
  source JRE Path: not configured
  source private runtime: home C:\App\jre\, VM library C:\App\jre\bin\client\jvm.dll
  chosen VM library: C:\App\jre\bin\client\jvm.dll
  class path after expansion and wildcards: app.jar
  options handed to the VM: 3
  VM option 1: -Djava.class.path=app.jar
  VM option 2: -Dsun.java.command=app.Main a b c
  VM option 3: -Dsun.java.launcher=SUN_STANDARD
events:
  VM created
  app/Main.main ran
  thread detached
  thread joined
  VM destroyed
)"},
    {"no thread of its own: the VM is not told of a launcher",
     {kMainClass, kClassPath},
     {"a"},
     {},
     Runtime::Private,
     false,
     0,
     nullptr,
     R"(initialize: true
run: 0
options:
  -Djava.class.path=app.jar
  -Dsun.java.command=app.Main a
exit hook: no
main:
  a
Path: C:\Windows;C:\App\jre\bin
messages:
trace:
  configuration file: C:\App\tool.ini
  [Java Runtime Environment] Minimum Version = ""
  [Java Runtime Environment] Maximum Version = ""
  [Application] Application Type = ""
  [Application] Single Instance = ""
  [Java Runtime Environment] Preferred versions = ""
  [Product Information] Product Code = ""
  [Product Information] Product Name = ""
  [Java Runtime Environment] JRE Path = ""
  [Java Runtime Environment] JVM Type = ""
  [Java Runtime Environment] JVM Source = ""
  [Java Runtime Environment] VM Provider = ""
  [Java Runtime Environment] Main Class = "app.Main"
  [Application] Failure Check = ""
  [Application] Override WorkingDir = ""
  [Java Runtime Environment] System Path = ""
  [Java Runtime Environment] Library Path = ""
  [Class Path] Class Path = "app.jar"
  [Java Runtime Environment] Virtual Machine Parameters = ""
  [Application] Output File = ""
  [Application] Error File = ""
  [Application] Arguments = ""
  [Java Runtime Environment] Class Data Archive = ""
  source JRE Path: not configured
  source private runtime: home C:\App\jre\, VM library C:\App\jre\bin\client\jvm.dll
  chosen VM library: C:\App\jre\bin\client\jvm.dll
  class path after expansion and wildcards: app.jar
  options handed to the VM: 2
  VM option 1: -Djava.class.path=app.jar
  VM option 2: -Dsun.java.command=app.Main a
events:
  VM created
  app/Main.main ran
  thread detached
  VM destroyed
)"},
    {"every source of options, in their order",
     {kMainClass,
      {kClassPathSection, "Class Path", "%LIBS%\\x.jar;app.jar"},
      {kRuntimeSection, "Library Path", "native"},
      {kRuntimeSection, "System Path", "C:\\Tools"},
      {kRuntimeSection, "Virtual Machine Parameters", "-Xmx64m -Dp=%P% \"-Dq=a b\" -Xss2m"},
      {kApplicationSection, "Arguments", "fixed \"two words\" %P%"}},
     {"last"},
     {{"LIBS", "C:\\L"}, {"P", "val"}, {"JDK_JAVA_OPTIONS", "-Dj=1"}},
     Runtime::Private,
     true,
     0,
     nullptr,
     R"(initialize: true
run: 0
options:
  -Djava.library.path=native;C:\App\;.;C:\Windows;C:\App\jre\lib
  -Djava.class.path=C:\L\x.jar;app.jar
  -Dj=1
  -Xmx64m
  -Dp=val
  -Dq=a b
  -Xss2m
  -Dsun.java.command=app.Main fixed two words val last
  -Dsun.java.launcher=SUN_STANDARD
exit hook: no
main:
  fixed
  two words
  val
  last
Path: C:\Tools;C:\Windows;C:\App\jre\bin
messages:
trace:
  configuration file: C:\App\tool.ini
  [Java Runtime Environment] Minimum Version = ""
  [Java Runtime Environment] Maximum Version = ""
  [Application] Application Type = ""
  [Application] Single Instance = ""
  [Java Runtime Environment] Preferred versions = ""
  [Product Information] Product Code = ""
  [Product Information] Product Name = ""
  [Java Runtime Environment] JRE Path = ""
  [Java Runtime Environment] JVM Type = ""
  [Java Runtime Environment] JVM Source = ""
  [Java Runtime Environment] VM Provider = ""
  [Java Runtime Environment] Main Class = "app.Main"
  [Application] Failure Check = ""
  [Application] Override WorkingDir = ""
  [Java Runtime Environment] System Path = "C:\Tools"
  [Java Runtime Environment] Library Path = "native"
  [Class Path] Class Path = "%LIBS%\x.jar;app.jar"
  [Java Runtime Environment] Virtual Machine Parameters = "-Xmx64m -Dp=%P% "-Dq=a b" -Xss2m"
  [Application] Output File = ""
  [Application] Error File = ""
  [Application] Arguments = "fixed "two words" %P%"
  [Java Runtime Environment] Class Data Archive = ""
  source JRE Path: not configured
  source private runtime: home C:\App\jre\, VM library C:\App\jre\bin\client\jvm.dll
  chosen VM library: C:\App\jre\bin\client\jvm.dll
  NOTE: Picked up JDK_JAVA_OPTIONS: -Dj=1
  class path after expansion and wildcards: C:\L\x.jar;app.jar
  fixed arguments before the command line's: [fixed] [two words] [val]
  options handed to the VM: 9
  VM option 1: -Djava.library.path=native;C:\App\;.;C:\Windows;C:\App\jre\lib
  VM option 2: -Djava.class.path=C:\L\x.jar;app.jar
  VM option 3: -Dj=1
  VM option 4: -Xmx64m
  VM option 5: -Dp=val
  VM option 6: -Dq=a b
  VM option 7: -Xss2m
  VM option 8: -Dsun.java.command=app.Main fixed two words val last
  VM option 9: -Dsun.java.launcher=SUN_STANDARD
events:
  VM created
  app/Main.main ran
  thread detached
  thread joined
  VM destroyed
)"},
    {"configured program properties win, and nothing is taken back",
     {kMainClass,
      kClassPath,
      {kRuntimeSection, "Virtual Machine Parameters",
       "-Dsun.java.command=mine -Dsun.java.launcher"}},
     {"a"},
     {},
     Runtime::Private,
     false,
     0,
     nullptr,
     R"(initialize: true
run: 0
options:
  -Djava.class.path=app.jar
  -Dsun.java.command=mine
  -Dsun.java.launcher
exit hook: no
main:
  a
Path: C:\Windows;C:\App\jre\bin
messages:
trace:
  configuration file: C:\App\tool.ini
  [Java Runtime Environment] Minimum Version = ""
  [Java Runtime Environment] Maximum Version = ""
  [Application] Application Type = ""
  [Application] Single Instance = ""
  [Java Runtime Environment] Preferred versions = ""
  [Product Information] Product Code = ""
  [Product Information] Product Name = ""
  [Java Runtime Environment] JRE Path = ""
  [Java Runtime Environment] JVM Type = ""
  [Java Runtime Environment] JVM Source = ""
  [Java Runtime Environment] VM Provider = ""
  [Java Runtime Environment] Main Class = "app.Main"
  [Application] Failure Check = ""
  [Application] Override WorkingDir = ""
  [Java Runtime Environment] System Path = ""
  [Java Runtime Environment] Library Path = ""
  [Class Path] Class Path = "app.jar"
  [Java Runtime Environment] Virtual Machine Parameters = "-Dsun.java.command=mine -Dsun.java.launcher"
  [Application] Output File = ""
  [Application] Error File = ""
  [Application] Arguments = ""
  [Java Runtime Environment] Class Data Archive = ""
  source JRE Path: not configured
  source private runtime: home C:\App\jre\, VM library C:\App\jre\bin\client\jvm.dll
  chosen VM library: C:\App\jre\bin\client\jvm.dll
  class path after expansion and wildcards: app.jar
  options handed to the VM: 3
  VM option 1: -Djava.class.path=app.jar
  VM option 2: -Dsun.java.command=mine
  VM option 3: -Dsun.java.launcher
events:
  VM created
  app/Main.main ran
  thread detached
  VM destroyed
)"},
    {"the class-data archive: the first start has the VM record the classes the program loads",
     {kMainClass,
      {kClassPathSection, "Class Path", "%QV_LAUNCHER_HOME%\\app.jar"},
      {kRuntimeSection, "Class Data Archive", "auto"},
      {kRuntimeSection, "Virtual Machine Parameters", "-Xmx64m"},
      {kProductSection, "Product Name", "My App"}},
     {"a"},
     {},
     Runtime::Private17,
     true,
     0,
     [] { fake::state().files["C:\\App\\app.jar"].content = "jar"; },
     R"(initialize: true
run: 0
options:
  -Djava.class.path=C:\App\app.jar
  -Xmx64m
  -XX:DumpLoadedClassList=C:\Users\u\AppData\Local\My App\tool-69dce5ea-17.0.2-e8f03bba962f4150.4242.classlist
  -Xlog:cds*=off
  -Xlog:cds*=warning,cds=info:file="C:\Users\u\AppData\Local\My App\tool-69dce5ea-17.0.2-e8f03bba962f4150.4242.log"::filecount=0
  -Dsun.java.command=app.Main a
  -Dsun.java.launcher=SUN_STANDARD
exit hook: no
main:
  a
Path: C:\Windows;C:\App\jre\bin
messages:
trace:
  configuration file: C:\App\tool.ini
  [Java Runtime Environment] Minimum Version = ""
  [Java Runtime Environment] Maximum Version = ""
  [Application] Application Type = ""
  [Application] Single Instance = ""
  [Java Runtime Environment] Preferred versions = ""
  [Product Information] Product Code = ""
  [Product Information] Product Name = "My App"
  [Java Runtime Environment] JRE Path = ""
  [Java Runtime Environment] JVM Type = ""
  [Java Runtime Environment] JVM Source = ""
  [Java Runtime Environment] VM Provider = ""
  [Java Runtime Environment] Main Class = "app.Main"
  [Application] Failure Check = ""
  [Application] Override WorkingDir = ""
  [Java Runtime Environment] System Path = ""
  [Java Runtime Environment] Library Path = ""
  [Class Path] Class Path = "%QV_LAUNCHER_HOME%\app.jar"
  [Java Runtime Environment] Virtual Machine Parameters = "-Xmx64m"
  [Application] Output File = ""
  [Application] Error File = ""
  [Application] Arguments = ""
  [Java Runtime Environment] Class Data Archive = "auto"
  source JRE Path: not configured
  source private runtime: home C:\App\jre\, VM library C:\App\jre\bin\client\jvm.dll
  chosen VM library: C:\App\jre\bin\client\jvm.dll
  class path after expansion and wildcards: C:\App\app.jar
  class data archive: runtime C:\App\jre is version 17.0.2 (its release file)
  class data archive: the cache folder C:\Users\u\AppData\Local\My App holds 0 bytes
  class data archive: the VM records the classes the program loads in C:\Users\u\AppData\Local\My App\tool-69dce5ea-17.0.2-e8f03bba962f4150.4242.classlist
  options handed to the VM: 7
  VM option 1: -Djava.class.path=C:\App\app.jar
  VM option 2: -Xmx64m
  VM option 3: -XX:DumpLoadedClassList=C:\Users\u\AppData\Local\My App\tool-69dce5ea-17.0.2-e8f03bba962f4150.4242.classlist
  VM option 4: -Xlog:cds*=off
  VM option 5: -Xlog:cds*=warning,cds=info:file="C:\Users\u\AppData\Local\My App\tool-69dce5ea-17.0.2-e8f03bba962f4150.4242.log"::filecount=0
  VM option 6: -Dsun.java.command=app.Main a
  VM option 7: -Dsun.java.launcher=SUN_STANDARD
events:
  file created: C:\Users\u\AppData\Local\My App\tool-69dce5ea-17.0.2-e8f03bba962f4150.4242.classlist
  file created: C:\Users\u\AppData\Local\My App\tool-69dce5ea-17.0.2-e8f03bba962f4150.4242.log
  VM created
  app/Main.main ran
  thread detached
  thread joined
  VM destroyed
  file removed: C:\Users\u\AppData\Local\My App\tool-69dce5ea-17.0.2-e8f03bba962f4150.4242.log
  file removed: C:\Users\u\AppData\Local\My App\tool-69dce5ea-17.0.2-e8f03bba962f4150.4242.classlist
)"},
    {"the class-data archive: a later start uses the whole one",
     {kMainClass,
      {kClassPathSection, "Class Path", "%QV_LAUNCHER_HOME%\\app.jar"},
      {kRuntimeSection, "Class Data Archive", "auto"},
      {kRuntimeSection, "Virtual Machine Parameters", "-Xmx64m"},
      {kProductSection, "Product Name", "My App"}},
     {"b"},
     {},
     Runtime::Private17,
     true,
     0,
     [] {
       fake::state().files["C:\\App\\app.jar"].content = "jar";
       fake::state().files["C:\\Users\\u\\AppData\\Local\\My App"].folder = true;
       fake::state()
           .files
               ["C:\\Users\\u\\AppData\\Local\\My "
                "App\\tool-69dce5ea-17.0.2-e8f03bba962f4150-4-0.jsa"]
           .content = std::string("\xa2\xab\x0b\xf0", 4);
     },
     R"(initialize: true
run: 0
options:
  -Djava.class.path=C:\App\app.jar
  -Xmx64m
  -XX:SharedArchiveFile=C:\Users\u\AppData\Local\My App\tool-69dce5ea-17.0.2-e8f03bba962f4150-4-0.jsa
  -Xshare:auto
  -Xlog:cds*=off
  -Xlog:cds*=warning,cds=info:file="C:\Users\u\AppData\Local\My App\tool-69dce5ea-17.0.2-e8f03bba962f4150.4242.log"::filecount=0
  -Dsun.java.command=app.Main b
  -Dsun.java.launcher=SUN_STANDARD
exit hook: no
main:
  b
Path: C:\Windows;C:\App\jre\bin
messages:
trace:
  configuration file: C:\App\tool.ini
  [Java Runtime Environment] Minimum Version = ""
  [Java Runtime Environment] Maximum Version = ""
  [Application] Application Type = ""
  [Application] Single Instance = ""
  [Java Runtime Environment] Preferred versions = ""
  [Product Information] Product Code = ""
  [Product Information] Product Name = "My App"
  [Java Runtime Environment] JRE Path = ""
  [Java Runtime Environment] JVM Type = ""
  [Java Runtime Environment] JVM Source = ""
  [Java Runtime Environment] VM Provider = ""
  [Java Runtime Environment] Main Class = "app.Main"
  [Application] Failure Check = ""
  [Application] Override WorkingDir = ""
  [Java Runtime Environment] System Path = ""
  [Java Runtime Environment] Library Path = ""
  [Class Path] Class Path = "%QV_LAUNCHER_HOME%\app.jar"
  [Java Runtime Environment] Virtual Machine Parameters = "-Xmx64m"
  [Application] Output File = ""
  [Application] Error File = ""
  [Application] Arguments = ""
  [Java Runtime Environment] Class Data Archive = "auto"
  source JRE Path: not configured
  source private runtime: home C:\App\jre\, VM library C:\App\jre\bin\client\jvm.dll
  chosen VM library: C:\App\jre\bin\client\jvm.dll
  class path after expansion and wildcards: C:\App\app.jar
  class data archive: runtime C:\App\jre is version 17.0.2 (its release file)
  class data archive: the cache folder C:\Users\u\AppData\Local\My App holds 4 bytes
  class data archive: using C:\Users\u\AppData\Local\My App\tool-69dce5ea-17.0.2-e8f03bba962f4150-4-0.jsa
  options handed to the VM: 8
  VM option 1: -Djava.class.path=C:\App\app.jar
  VM option 2: -Xmx64m
  VM option 3: -XX:SharedArchiveFile=C:\Users\u\AppData\Local\My App\tool-69dce5ea-17.0.2-e8f03bba962f4150-4-0.jsa
  VM option 4: -Xshare:auto
  VM option 5: -Xlog:cds*=off
  VM option 6: -Xlog:cds*=warning,cds=info:file="C:\Users\u\AppData\Local\My App\tool-69dce5ea-17.0.2-e8f03bba962f4150.4242.log"::filecount=0
  VM option 7: -Dsun.java.command=app.Main b
  VM option 8: -Dsun.java.launcher=SUN_STANDARD
events:
  file created: C:\Users\u\AppData\Local\My App\tool-69dce5ea-17.0.2-e8f03bba962f4150.4242.log
  VM created
  app/Main.main ran
  thread detached
  thread joined
  VM destroyed
  file removed: C:\Users\u\AppData\Local\My App\tool-69dce5ea-17.0.2-e8f03bba962f4150.4242.log
  file renamed: C:\Users\u\AppData\Local\My App\tool-69dce5ea-17.0.2-e8f03bba962f4150.4242.running -> C:\Users\u\AppData\Local\My App\tool-69dce5ea-17.0.2-e8f03bba962f4150.used
)"},
    {"the class-data archive is off for a runtime of no known version",
     {kMainClass, kClassPath, {kRuntimeSection, "Class Data Archive", "auto"}},
     {},
     {},
     Runtime::Private,
     true,
     0,
     nullptr,
     R"(initialize: true
run: 0
options:
  -Djava.class.path=app.jar
  -Dsun.java.command=app.Main
  -Dsun.java.launcher=SUN_STANDARD
exit hook: no
main:
Path: C:\Windows;C:\App\jre\bin
messages:
trace:
  configuration file: C:\App\tool.ini
  [Java Runtime Environment] Minimum Version = ""
  [Java Runtime Environment] Maximum Version = ""
  [Application] Application Type = ""
  [Application] Single Instance = ""
  [Java Runtime Environment] Preferred versions = ""
  [Product Information] Product Code = ""
  [Product Information] Product Name = ""
  [Java Runtime Environment] JRE Path = ""
  [Java Runtime Environment] JVM Type = ""
  [Java Runtime Environment] JVM Source = ""
  [Java Runtime Environment] VM Provider = ""
  [Java Runtime Environment] Main Class = "app.Main"
  [Application] Failure Check = ""
  [Application] Override WorkingDir = ""
  [Java Runtime Environment] System Path = ""
  [Java Runtime Environment] Library Path = ""
  [Class Path] Class Path = "app.jar"
  [Java Runtime Environment] Virtual Machine Parameters = ""
  [Application] Output File = ""
  [Application] Error File = ""
  [Application] Arguments = ""
  [Java Runtime Environment] Class Data Archive = "auto"
  source JRE Path: not configured
  source private runtime: home C:\App\jre\, VM library C:\App\jre\bin\client\jvm.dll
  chosen VM library: C:\App\jre\bin\client\jvm.dll
  class path after expansion and wildcards: app.jar
  class data archive: runtime C:\App\jre has no known version; archives need Java 13 or later: off
  options handed to the VM: 3
  VM option 1: -Djava.class.path=app.jar
  VM option 2: -Dsun.java.command=app.Main
  VM option 3: -Dsun.java.launcher=SUN_STANDARD
events:
  VM created
  app/Main.main ran
  thread detached
  thread joined
  VM destroyed
)"},
    {"a main jar without a main class, and a VM that refuses to start",
     {{kRuntimeSection, "Main Jar", "%QV_LAUNCHER_HOME%\\main.jar"},
      {kClassPathSection, "Class Path", "lib.jar"}},
     {"x"},
     {},
     Runtime::Private,
     true,
     -1,
     [] { fake::state().existingFiles.insert("C:\\App\\main.jar"); },
     R"(initialize: true
run: -1
options:
  -Djava.class.path=C:\App\main.jar;lib.jar
  -Dsun.java.command=C:\App\main.jar x
  -Dsun.java.launcher=SUN_STANDARD
exit hook: no
Path: C:\Windows;C:\App\jre\bin
messages:
  Error: JNI exception: failed to create the Java VM
  Reason: unknown.
   
trace:
  configuration file: C:\App\tool.ini
  [Java Runtime Environment] Minimum Version = ""
  [Java Runtime Environment] Maximum Version = ""
  [Application] Application Type = ""
  [Application] Single Instance = ""
  [Java Runtime Environment] Preferred versions = ""
  [Product Information] Product Code = ""
  [Product Information] Product Name = ""
  [Java Runtime Environment] JRE Path = ""
  [Java Runtime Environment] JVM Type = ""
  [Java Runtime Environment] JVM Source = ""
  [Java Runtime Environment] VM Provider = ""
  [Java Runtime Environment] Main Class = ""
  [Java Runtime Environment] Main Jar = "%QV_LAUNCHER_HOME%\main.jar"
  [Application] Failure Check = ""
  [Application] Override WorkingDir = ""
  [Java Runtime Environment] System Path = ""
  [Java Runtime Environment] Library Path = ""
  [Class Path] Class Path = "lib.jar"
  [Java Runtime Environment] Virtual Machine Parameters = ""
  [Application] Output File = ""
  [Application] Error File = ""
  [Application] Arguments = ""
  [Java Runtime Environment] Class Data Archive = ""
  source JRE Path: not configured
  source private runtime: home C:\App\jre\, VM library C:\App\jre\bin\client\jvm.dll
  chosen VM library: C:\App\jre\bin\client\jvm.dll
  class path after expansion and wildcards: C:\App\main.jar;lib.jar
  options handed to the VM: 3
  VM option 1: -Djava.class.path=C:\App\main.jar;lib.jar
  VM option 2: -Dsun.java.command=C:\App\main.jar x
  VM option 3: -Dsun.java.launcher=SUN_STANDARD
events:
  VM refused
  thread joined
)"},
    {"neither class path nor main jar: message 209 once the VM library is loaded",
     {kMainClass},
     {},
     {},
     Runtime::Private,
     true,
     0,
     nullptr,
     R"(initialize: true
run: 0
options:
  -Dsun.java.command=app.Main
  -Dsun.java.launcher=SUN_STANDARD
exit hook: no
main:
Path: C:\Windows;C:\App\jre\bin
messages:
  Error: Java Class Path was not specified in INI file. 
trace:
  configuration file: C:\App\tool.ini
  [Java Runtime Environment] Minimum Version = ""
  [Java Runtime Environment] Maximum Version = ""
  [Application] Application Type = ""
  [Application] Single Instance = ""
  [Java Runtime Environment] Preferred versions = ""
  [Product Information] Product Code = ""
  [Product Information] Product Name = ""
  [Java Runtime Environment] JRE Path = ""
  [Java Runtime Environment] JVM Type = ""
  [Java Runtime Environment] JVM Source = ""
  [Java Runtime Environment] VM Provider = ""
  [Java Runtime Environment] Main Class = "app.Main"
  [Application] Failure Check = ""
  [Application] Override WorkingDir = ""
  [Java Runtime Environment] System Path = ""
  [Java Runtime Environment] Library Path = ""
  [Class Path] Class Path = ""
  [Java Runtime Environment] Virtual Machine Parameters = ""
  [Application] Output File = ""
  [Application] Error File = ""
  [Application] Arguments = ""
  [Java Runtime Environment] Class Data Archive = ""
  source JRE Path: not configured
  source private runtime: home C:\App\jre\, VM library C:\App\jre\bin\client\jvm.dll
  chosen VM library: C:\App\jre\bin\client\jvm.dll
  options handed to the VM: 2
  VM option 1: -Dsun.java.command=app.Main
  VM option 2: -Dsun.java.launcher=SUN_STANDARD
events:
  VM created
  app/Main.main ran
  thread detached
  thread joined
  VM destroyed
)"},
    {"a VM library that does not load",
     {kMainClass, kClassPath},
     {},
     {},
     Runtime::Private,
     true,
     0,
     [] { fake::state().loadLibraryError = 126; },
     R"(initialize: true
run: -1
no VM
Path: C:\Windows;C:\App\jre\bin
messages:
  Error: Failed to load Java VM library: C:\App\jre\bin\client\jvm.dll (errno = 126).
   
trace:
  configuration file: C:\App\tool.ini
  [Java Runtime Environment] Minimum Version = ""
  [Java Runtime Environment] Maximum Version = ""
  [Application] Application Type = ""
  [Application] Single Instance = ""
  [Java Runtime Environment] Preferred versions = ""
  [Product Information] Product Code = ""
  [Product Information] Product Name = ""
  [Java Runtime Environment] JRE Path = ""
  [Java Runtime Environment] JVM Type = ""
  [Java Runtime Environment] JVM Source = ""
  [Java Runtime Environment] VM Provider = ""
  [Java Runtime Environment] Main Class = "app.Main"
  [Application] Failure Check = ""
  [Application] Override WorkingDir = ""
  [Java Runtime Environment] System Path = ""
  [Java Runtime Environment] Library Path = ""
  [Class Path] Class Path = "app.jar"
  [Java Runtime Environment] Virtual Machine Parameters = ""
  [Application] Output File = ""
  [Application] Error File = ""
  [Application] Arguments = ""
  [Java Runtime Environment] Class Data Archive = ""
  source JRE Path: not configured
  source private runtime: home C:\App\jre\, VM library C:\App\jre\bin\client\jvm.dll
  chosen VM library: C:\App\jre\bin\client\jvm.dll
events:
)"},
    {"output files: one names the configuration file, the other is not text",
     {kMainClass,
      kClassPath,
      {kApplicationSection, "Output File", "out\xff.log"},
      {kApplicationSection, "Error File", "C:\\App\\tool.ini"}},
     {},
     {},
     Runtime::Private,
     true,
     -1,
     nullptr,
     // The trace gives "Output File" as written, with a byte that is no text
     // and stands in a literal of its own.
     R"(initialize: true
run: -1
options:
  -Djava.class.path=app.jar
  -Dsun.java.command=app.Main
  -Dsun.java.launcher=SUN_STANDARD
exit hook: no
Path: C:\Windows;C:\App\jre\bin
messages:
  Error: The file name in "Output File" is not valid text in the system's encoding; the stream is not redirected. 
  Error: "Error File" names the launcher's configuration file; the stream is not redirected. 
  Error: JNI exception: failed to create the Java VM
  Reason: unknown.
   
trace:
  configuration file: C:\App\tool.ini
  [Java Runtime Environment] Minimum Version = ""
  [Java Runtime Environment] Maximum Version = ""
  [Application] Application Type = ""
  [Application] Single Instance = ""
  [Java Runtime Environment] Preferred versions = ""
  [Product Information] Product Code = ""
  [Product Information] Product Name = ""
  [Java Runtime Environment] JRE Path = ""
  [Java Runtime Environment] JVM Type = ""
  [Java Runtime Environment] JVM Source = ""
  [Java Runtime Environment] VM Provider = ""
  [Java Runtime Environment] Main Class = "app.Main"
  [Application] Failure Check = ""
  [Application] Override WorkingDir = ""
  [Java Runtime Environment] System Path = ""
  [Java Runtime Environment] Library Path = ""
  [Class Path] Class Path = "app.jar"
  [Java Runtime Environment] Virtual Machine Parameters = ""
  [Application] Output File = "out)"
     "\xff"
     R"(.log"
  [Application] Error File = "C:\App\tool.ini"
  [Application] Arguments = ""
  [Java Runtime Environment] Class Data Archive = ""
  source JRE Path: not configured
  source private runtime: home C:\App\jre\, VM library C:\App\jre\bin\client\jvm.dll
  chosen VM library: C:\App\jre\bin\client\jvm.dll
  class path after expansion and wildcards: app.jar
  options handed to the VM: 3
  VM option 1: -Djava.class.path=app.jar
  VM option 2: -Dsun.java.command=app.Main
  VM option 3: -Dsun.java.launcher=SUN_STANDARD
events:
  VM refused
  thread joined
)"},
    {"no runtime: the dialog's pick is remembered per user and used at once",
     {kMainClass,
      kClassPath,
      {kProductSection, "Product Name", "My App"},
      {kProductSection, "Product Code", "{1}"}},
     {"a"},
     {},
     Runtime::None,
     true,
     0,
     [] {
       fake::state().existingFiles = {"D:\\jre6\\bin\\client\\jvm.dll"};
       fake::ui().picks = {"D:\\jre6"};
       fake::ui().pressOk = true;
     },
     R"(initialize: true
run: 0
options:
  -Djava.class.path=app.jar
  -Dsun.java.command=app.Main a
  -Dsun.java.launcher=SUN_STANDARD
exit hook: no
main:
  a
written: C:\Users\u\AppData\Roaming\My App\{1}\tool.ini [Java Runtime Environment] JRE Path = D:\jre6\
Path: C:\Windows;D:\jre6\bin
messages:
trace:
  configuration file: C:\App\tool.ini
  [Java Runtime Environment] Minimum Version = ""
  [Java Runtime Environment] Maximum Version = ""
  [Application] Application Type = ""
  [Application] Single Instance = ""
  [Java Runtime Environment] Preferred versions = ""
  [Product Information] Product Code = "{1}"
  [Product Information] Product Name = "My App"
  [Java Runtime Environment] JRE Path = ""
  [Java Runtime Environment] JVM Type = ""
  [Java Runtime Environment] JVM Source = ""
  [Java Runtime Environment] VM Provider = ""
  [Java Runtime Environment] Main Class = "app.Main"
  [Application] Failure Check = ""
  [Application] Override WorkingDir = ""
  [Java Runtime Environment] System Path = ""
  [Java Runtime Environment] Library Path = ""
  [Class Path] Class Path = "app.jar"
  [Java Runtime Environment] Virtual Machine Parameters = ""
  [Application] Output File = ""
  [Application] Error File = ""
  [Application] Arguments = ""
  [Java Runtime Environment] Class Data Archive = ""
  source JRE Path: not configured
  source private runtime: none beside the executable
  no Maximum Version: registered runtimes are not considered
  root Software\JavaSoft\Java Development Kit\: not present
  root Software\JavaSoft\Java Runtime Environment\: not present
  root Software\JRockit\Java Runtime Environment\: not read, its provider is not allowed
  root Software\JRockit\Java Development Kit\: not read, its provider is not allowed
  root Software\JavaSoft\JDK\: not present
  root Software\JavaSoft\JRE\: not present
  source registered runtimes: none usable
  no VM library found
  class path after expansion and wildcards: app.jar
  options handed to the VM: 3
  VM option 1: -Djava.class.path=app.jar
  VM option 2: -Dsun.java.command=app.Main a
  VM option 3: -Dsun.java.launcher=SUN_STANDARD
events:
  VM created
  app/Main.main ran
  thread detached
  thread joined
  VM destroyed
)"},
    {"a JRE Path of the per-user file, and Java 8 ignores JDK_JAVA_OPTIONS",
     {kMainClass,
      kClassPath,
      {kProductSection, "Product Name", "My App"},
      {kRuntimeSection, "JRE Path", "D:\\unused"}},
     {},
     {{"JDK_JAVA_OPTIONS", "-Dj=1"}},
     Runtime::None,
     true,
     0,
     [] {
       fake::state().existingFiles = {"D:\\jre8\\bin\\client\\jvm.dll"};
       fake::setIni("C:\\Users\\u\\AppData\\Roaming\\My App\\\\tool.ini", kRuntimeSection,
                    "JRE Path", "D:\\jre8");
       fake::state().vm.java9 = false;
     },
     R"(initialize: true
run: 0
options:
  -Djava.class.path=app.jar
  -Dsun.java.command=app.Main
  -Dsun.java.launcher=SUN_STANDARD
exit hook: no
main:
Path: C:\Windows;D:\jre8\bin
messages:
trace:
  configuration file: C:\App\tool.ini
  [Java Runtime Environment] Minimum Version = ""
  [Java Runtime Environment] Maximum Version = ""
  [Application] Application Type = ""
  [Application] Single Instance = ""
  [Java Runtime Environment] Preferred versions = ""
  [Product Information] Product Code = ""
  [Product Information] Product Name = "My App"
  JRE Path comes from the per-user configuration file C:\Users\u\AppData\Roaming\My App\\tool.ini
  [Java Runtime Environment] JRE Path = "D:\jre8"
  [Java Runtime Environment] JVM Type = ""
  [Java Runtime Environment] JVM Source = ""
  [Java Runtime Environment] VM Provider = ""
  [Java Runtime Environment] Main Class = "app.Main"
  [Application] Failure Check = ""
  [Application] Override WorkingDir = ""
  [Java Runtime Environment] System Path = ""
  [Java Runtime Environment] Library Path = ""
  [Class Path] Class Path = "app.jar"
  [Java Runtime Environment] Virtual Machine Parameters = ""
  [Application] Output File = ""
  [Application] Error File = ""
  [Application] Arguments = ""
  [Java Runtime Environment] Class Data Archive = ""
  source JRE Path: home D:\jre8\, VM library D:\jre8\bin\client\jvm.dll
  chosen VM library: D:\jre8\bin\client\jvm.dll
  class path after expansion and wildcards: app.jar
  options handed to the VM: 3
  VM option 1: -Djava.class.path=app.jar
  VM option 2: -Dsun.java.command=app.Main
  VM option 3: -Dsun.java.launcher=SUN_STANDARD
events:
  VM created
  app/Main.main ran
  thread detached
  thread joined
  VM destroyed
)"},
    {"a second instance hands its arguments over and ends with the answer",
     {kMainClass, kClassPath, {kApplicationSection, "Single Instance", "yes"}},
     {"a", "b"},
     {},
     Runtime::Private,
     true,
     0,
     [] {
       fake::state().instanceLink.role = InstanceRole::Second;
       fake::state().instanceLink.answer = 7;
     },
     R"(initialize: true
run: 7
no VM
Path: C:\Windows
messages:
trace:
  single instance: the arguments went to the running instance; this start waits for its answer
events:
  instance link: close
  shared block released
)"},
    {"\"Single Instance\" is compared with its letter case; a service never takes part",
     {kMainClass, kClassPath, {kApplicationSection, "Single Instance", "Yes"}},
     {},
     {},
     Runtime::Private,
     true,
     0,
     [] { fake::state().instanceLink.role = InstanceRole::Second; },
     R"(initialize: true
run: 0
options:
  -Djava.class.path=app.jar
  -Dsun.java.command=app.Main
  -Dsun.java.launcher=SUN_STANDARD
exit hook: no
main:
Path: C:\Windows;C:\App\jre\bin
messages:
trace:
  [Application] Single Instance = "Yes" is not "yes": off
  Warning: C:\App\tool.ini: "Single Instance" is "Yes", which is taken as "no"; the launcher understands "yes", "no".
  configuration file: C:\App\tool.ini
  [Java Runtime Environment] Minimum Version = ""
  [Java Runtime Environment] Maximum Version = ""
  [Application] Application Type = ""
  [Application] Single Instance = "Yes"
  [Java Runtime Environment] Preferred versions = ""
  [Product Information] Product Code = ""
  [Product Information] Product Name = ""
  [Java Runtime Environment] JRE Path = ""
  [Java Runtime Environment] JVM Type = ""
  [Java Runtime Environment] JVM Source = ""
  [Java Runtime Environment] VM Provider = ""
  [Java Runtime Environment] Main Class = "app.Main"
  [Application] Failure Check = ""
  [Application] Override WorkingDir = ""
  [Java Runtime Environment] System Path = ""
  [Java Runtime Environment] Library Path = ""
  [Class Path] Class Path = "app.jar"
  [Java Runtime Environment] Virtual Machine Parameters = ""
  [Application] Output File = ""
  [Application] Error File = ""
  [Application] Arguments = ""
  [Java Runtime Environment] Class Data Archive = ""
  source JRE Path: not configured
  source private runtime: home C:\App\jre\, VM library C:\App\jre\bin\client\jvm.dll
  chosen VM library: C:\App\jre\bin\client\jvm.dll
  class path after expansion and wildcards: app.jar
  options handed to the VM: 3
  VM option 1: -Djava.class.path=app.jar
  VM option 2: -Dsun.java.command=app.Main
  VM option 3: -Dsun.java.launcher=SUN_STANDARD
events:
  VM created
  app/Main.main ran
  thread detached
  thread joined
  VM destroyed
)"},
    {"the working folder moves to the executable's, and the failure check is on",
     {kMainClass,
      kClassPath,
      {kApplicationSection, "Override WorkingDir", "YES"},
      {kApplicationSection, "Failure Check", "yes"},
      {kRuntimeSection, "Minimum Version", "1.6"},
      {kRuntimeSection, "JVM Type", "server"}},
     {},
     {},
     Runtime::Private,
     true,
     0,
     [] { fake::state().existingFiles.insert("C:\\App\\jre\\bin\\server\\jvm.dll"); },
     R"(initialize: true
run: 0
options:
  -Djava.class.path=app.jar
  -Dsun.java.command=app.Main
  -Dsun.java.launcher=SUN_STANDARD
exit hook: no
main:
working folder: C:\App
Path: C:\Windows;C:\App\jre\bin
messages:
trace:
  configuration file: C:\App\tool.ini
  [Java Runtime Environment] Minimum Version = "1.6"
  [Java Runtime Environment] Maximum Version = ""
  [Application] Application Type = ""
  [Application] Single Instance = ""
  [Java Runtime Environment] Preferred versions = ""
  [Product Information] Product Code = ""
  [Product Information] Product Name = ""
  [Java Runtime Environment] JRE Path = ""
  [Java Runtime Environment] JVM Type = "server"
  [Java Runtime Environment] JVM Source = ""
  [Java Runtime Environment] VM Provider = ""
  [Java Runtime Environment] Main Class = "app.Main"
  [Application] Failure Check = "yes"
  [Application] Override WorkingDir = "YES"
  [Java Runtime Environment] System Path = ""
  [Java Runtime Environment] Library Path = ""
  [Class Path] Class Path = "app.jar"
  [Java Runtime Environment] Virtual Machine Parameters = ""
  [Application] Output File = ""
  [Application] Error File = ""
  [Application] Arguments = ""
  [Java Runtime Environment] Class Data Archive = ""
  source JRE Path: not configured
  source private runtime: home C:\App\jre\, VM library C:\App\jre\bin\server\jvm.dll
  chosen VM library: C:\App\jre\bin\server\jvm.dll
  class path after expansion and wildcards: app.jar
  options handed to the VM: 3
  VM option 1: -Djava.class.path=app.jar
  VM option 2: -Dsun.java.command=app.Main
  VM option 3: -Dsun.java.launcher=SUN_STANDARD
events:
  VM created
  app/Main.main ran
  thread detached
  thread joined
  VM destroyed
)"},
};

TEST(StartCharacterisation, EveryRowEndsAsItsTranscriptSays) {
  for (const Row& row : kRows) {
    const std::string transcript = transcriptOf(row);
    EXPECT_EQ(transcript, row.transcript) << "--- actual ---\n" << transcript << "--- end ---";
  }
}

}  // namespace
}  // namespace launcher
