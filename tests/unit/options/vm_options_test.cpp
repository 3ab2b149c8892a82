/*
 * Tests how the launcher turns its configuration file, the environment and a fake runtime into VM
 * options, environment variables and the program's start settings, all against a fake platform
 * whose state each test sets up. The fixture resets that fake before every test. The run helper
 * reads the settings afresh before each step, so a test can change the fake configuration between
 * steps. prepareEnvironment runs first where a test needs the runtime's variables or the library
 * path, and buildVmOptions runs after it, because the class path expands variables that
 * prepareEnvironment publishes. Text on standard output, and for JDK_JAVA_OPTIONS on standard
 * error, is compared word for word.
 */
#include "options/vm_options.h"

#include <gtest/gtest.h>

#include <jni.h>
#include <functional>
#include <utility>

#include <string>
#include <vector>

#include "config/configuration.h"
#include "fakes/fake_platform.h"
#include "jvm/java_vm.h"
#include "start/launcher_context.h"

namespace launcher {
namespace {

// Whether the fake runtime of `context` is of Java 9 or later, asked as the
// start asks it.
std::function<bool()> java9Of(const LauncherContext& context) {
  // The lambda keeps a reference to context, so the returned function is valid only while that
  // context lives. The runtime is asked only when buildVmOptions calls the function.
  return [&context] { return runtimeIsJava9OrLater(context.vm); };
}

// Matches the step signature that run expects, so run(build) rereads the settings and captures
// what building the options prints.
bool build(LauncherContext& context) {
  return buildVmOptions(context.settings, java9Of(context), context.program);
}

const char* const kIni = "C:\\App\\tool.ini";

class VmOptionsTest : public testing::Test {
protected:
  // Each test starts with an empty fake, a Path of C:\Windows and a runtime library whose folders
  // give the home folder C:\App\jre used below. Loop tests call SetUp again for each case; it
  // resets the fake and the runtime path but leaves the rest of context, which is why they clear
  // vmOptions themselves.
  void SetUp() override {
    fake::reset();
    fake::state().environment["Path"] = "C:\\Windows";
    context.runtime.jvmLibraryPath = "C:\\App\\jre\\bin\\client\\jvm.dll";
  }

  // Runs one step on the settings of the fake configuration file as it is now.
  template <typename Step>
  std::string run(Step step) {
    // Both readers run on every call so the step sees the file as the test last wrote it. Their
    // own output is not compared, since capturing begins only after them.
    readStartSettings(context.settings);
    readSettings(context.settings);
    testing::internal::CaptureStdout();
    step(context);
    return testing::internal::GetCapturedStdout();
  }

  LauncherContext context;
};

TEST_F(VmOptionsTest, PublishesTheRuntimeAndPutsItsBinFolderOnPath) {
  // System Path entries go in front of the inherited Path and the runtime's bin folder goes at the
  // end: C:\Tools, then C:\Windows, then C:\App\jre\bin.
  fake::setIni(kIni, kRuntimeSection, "System Path", "C:\\Tools");
  EXPECT_EQ(run([](LauncherContext& c) { prepareEnvironment(c.settings, c.runtime, c.program); }),
            "");
  EXPECT_EQ(fake::state().environment["QV_JVM_PATH"], "C:\\App\\jre\\bin\\client\\jvm.dll");
  // The home folder is the library path without its bin\client\jvm.dll tail.
  EXPECT_EQ(fake::state().environment["QV_JVM_HOME"], "C:\\App\\jre");
  EXPECT_EQ(fake::state().environment["Path"], "C:\\Tools;C:\\Windows;C:\\App\\jre\\bin");
  EXPECT_TRUE(context.program.vmOptions.empty()) << "no Library Path, no library-path option";

  // A trailing separator in System Path must not add an empty entry, which a search path would
  // read as the current folder.
  fake::setIni(kIni, kRuntimeSection, "System Path", "C:\\Tools;");
  // The first call rewrote Path, so it is set back to keep the second result comparable.
  fake::state().environment["Path"] = "C:\\Windows";
  run([](LauncherContext& c) { prepareEnvironment(c.settings, c.runtime, c.program); });
  EXPECT_EQ(fake::state().environment["Path"], "C:\\Tools;C:\\Windows;C:\\App\\jre\\bin");
}

TEST_F(VmOptionsTest, LibraryPathKeepsEveryPieceASeparateEntryAndSeesTheInheritedPath) {
  context.program.libraryPath = "lib\\native";
  run([](LauncherContext& c) { prepareEnvironment(c.settings, c.runtime, c.program); });
  // The option lists the configured part, then the launcher's folder, the current folder, the
  // inherited Path and the runtime's lib folder, each as its own entry.
  EXPECT_EQ(context.program.vmOptions,
            std::vector<std::string>{
                "-Djava.library.path=lib\\native;C:\\App\\;.;C:\\Windows;C:\\App\\jre\\lib"});
}

TEST_F(VmOptionsTest, ClassPathParametersAndFilesAreExpandedAfterTheSplit) {
  fake::setIni(kIni, kClassPathSection, "Class Path", "%QV_JVM_HOME%\\lib\\x.jar;app.jar");
  fake::setIni(kIni, kRuntimeSection, "Virtual Machine Parameters",
               "-Xss1m -Dwords=%WORDS% \"-Dt=a b\"");
  fake::setIni(kIni, kApplicationSection, "Output File", "%QV_JVM_HOME%\\out.log");
  fake::setIni(kIni, kApplicationSection, "Error File", "err.log");
  fake::state().environment["WORDS"] = "several words here";
  context.program.libraryPath = "native";
  // prepareEnvironment publishes QV_JVM_HOME, which the class path and the output file below
  // expand.
  run([](LauncherContext& c) { prepareEnvironment(c.settings, c.runtime, c.program); });
  EXPECT_EQ(run(build), "");
  // The order is the library path, then the class path, then the configured parameters as written.
  ASSERT_EQ(context.program.vmOptions.size(), 5u);
  EXPECT_EQ(context.program.vmOptions[0].compare(0, 20, "-Djava.library.path="), 0);
  EXPECT_EQ(context.program.vmOptions[1], "-Djava.class.path=C:\\App\\jre\\lib\\x.jar;app.jar");
  EXPECT_EQ(context.program.vmOptions[2], "-Xss1m");
  // WORDS expands to text with blanks only after the parameters were split, so it stays one option
  // instead of three.
  EXPECT_EQ(context.program.vmOptions[3], "-Dwords=several words here");
  EXPECT_EQ(context.program.vmOptions[4], "-Dt=a b");
  // The -Xss1m parameter also sets the thread stack size: 1 * 1024 * 1024 = 1048576 bytes.
  EXPECT_EQ(context.program.javaThreadStackSize, 1048576u);
  EXPECT_EQ(context.program.outputFile, "C:\\App\\jre\\out.log");
  EXPECT_EQ(context.program.errorFile, "err.log");
}

TEST_F(VmOptionsTest, WithoutAClassPathOnlyMessage209IsPrinted) {
  fake::setIni(kIni, kRuntimeSection, "Virtual Machine Parameters", "-Xss1m");
  fake::setIni(kIni, kApplicationSection, "Output File", "out.log");
  // Only the missing class path is reported, and no parameter, stack size or output file is taken
  // over.
  EXPECT_EQ(run(build), "Error: Java Class Path was not specified in INI file. \n");
  EXPECT_TRUE(context.program.vmOptions.empty());
  EXPECT_EQ(context.program.javaThreadStackSize, 0u);
  EXPECT_EQ(context.program.outputFile, "");
}

// A class path option or a module of the main class stands in for the
// class path; without either, a missing class path is what it always was.
TEST_F(VmOptionsTest, AClassPathOptionOrAModuleNeedsNoConfiguredClassPath) {
  // -cp and its value become one class path property in the same place. -showversion is taken out
  // of the list and kept as a flag of the java command.
  fake::setIni(kIni, kRuntimeSection, "Virtual Machine Parameters",
               "-Xss1m -cp a.jar -showversion -Dx=1");
  EXPECT_EQ(run(build), "");
  EXPECT_EQ(context.program.vmOptions,
            (std::vector<std::string>{"-Xss1m", "-Djava.class.path=a.jar", "-Dx=1"}));
  EXPECT_TRUE(context.program.javaCommand.printsVersion);

  // Calling SetUp again resets the fake, but the mainModule set below stays in context for the
  // third case too.
  SetUp();
  context.program.vmOptions.clear();
  context.program.mainModule = "hello";
  fake::setIni(kIni, kRuntimeSection, "Virtual Machine Parameters", "-p mods");
  EXPECT_EQ(run(build), "");
  EXPECT_EQ(context.program.vmOptions,
            (std::vector<std::string>{"--module-path=mods", "-Djdk.module.main=hello"}));

  SetUp();
  context.program.vmOptions.clear();
  // The third case still has mainModule hello from the second, so the user's -Djdk.module.main
  // must win over it.
  fake::setIni(kIni, kRuntimeSection, "Virtual Machine Parameters",
               "-p mods -Djdk.module.main=other");
  EXPECT_EQ(run(build), "");
  EXPECT_EQ(context.program.vmOptions,
            (std::vector<std::string>{"--module-path=mods", "-Djdk.module.main=other"}))
      << "a module property of the user's own is kept";
}

TEST_F(VmOptionsTest, WithoutAnyClassPathTheJavaCommandsOptionsAskForNothing) {
  // -showversion is not applied either when the class path is missing.
  fake::setIni(kIni, kRuntimeSection, "Virtual Machine Parameters", "-Xss1m -showversion");
  EXPECT_EQ(run(build), "Error: Java Class Path was not specified in INI file. \n");
  EXPECT_TRUE(context.program.vmOptions.empty());
  EXPECT_EQ(context.program.javaThreadStackSize, 0u);
  EXPECT_FALSE(context.program.javaCommand.printsVersion);
}

// An empty entry of a search path means the current folder, and an unset
// variable would stay a literal %NAME%: neither may reach the program.
TEST_F(VmOptionsTest, AnUnsetOrEmptyInheritedPathAddsNoEntry) {
  // Runs the same checks with Path absent and with Path empty, and both must give the same result.
  for (const bool set : {false, true}) {
    SetUp();
    context.program.vmOptions.clear();
    if (set) {
      fake::state().environment["Path"] = "";
    } else {
      fake::state().environment.erase("Path");
    }
    context.program.libraryPath = "native";
    fake::setIni(kIni, kRuntimeSection, "System Path", "C:\\Tools");
    run([](LauncherContext& c) { prepareEnvironment(c.settings, c.runtime, c.program); });
    // Neither System Path nor the library path gets an entry for the inherited Path, so no empty
    // entry and no literal %Path% appears.
    EXPECT_EQ(fake::state().environment["Path"], "C:\\Tools;C:\\App\\jre\\bin") << set;
    EXPECT_EQ(context.program.vmOptions,
              std::vector<std::string>{"-Djava.library.path=native;C:\\App\\;.;C:\\App\\jre\\lib"})
        << set;
  }
}

// Only the configured part is expanded: a folder of the launcher's own with
// a % in its name stays as it is.
TEST_F(VmOptionsTest, OnlyTheConfiguredPartOfALibraryPathIsExpanded) {
  // The launcher's own folder, taken from the fake module path, has %WORDS% as part of its name.
  fake::state().modulePath = "C:\\100%WORDS%\\tool.exe";
  fake::state().environment["WORDS"] = "expanded";
  context.program.libraryPath = "%WORDS%";
  run([](LauncherContext& c) { prepareEnvironment(c.settings, c.runtime, c.program); });
  EXPECT_EQ(context.program.vmOptions,
            std::vector<std::string>{
                "-Djava.library.path=expanded;C:\\100%WORDS%\\;.;C:\\Windows;C:\\App\\jre\\lib"});
}

TEST_F(VmOptionsTest, OutputFilesThatAreNoTextOrTheConfigurationAreRefused) {
  struct Case {
    const char* output;
    const char* error;
    const char* printed;
    const char* outputFile;
    const char* errorFile;
  };
  // Each row gives the two configured names, the printed text and the file each stream ends up
  // with. A refused stream leaves its file empty while the other stream is still redirected.
  const Case cases[] = {
      {"out.log", "err.log", "", "out.log", "err.log"},
      {"C:\\App\\tool.ini", "err.log",
       "Error: \"Output File\" names the launcher's configuration file; the stream is not "
       "redirected. \n",
       "", "err.log"},
      {"out.log", "bad\xFF.log",
       "Error: The file name in \"Error File\" is not valid text in the system's encoding; the "
       "stream is not redirected. \n",
       "out.log", ""},
  };
  // Each case starts from scratch with a class path set, so only the output checks can stop a
  // redirection.
  for (const Case& c : cases) {
    SetUp();
    context.program.vmOptions.clear();
    fake::setIni(kIni, kClassPathSection, "Class Path", "app.jar");
    fake::setIni(kIni, kApplicationSection, "Output File", c.output);
    fake::setIni(kIni, kApplicationSection, "Error File", c.error);
    EXPECT_EQ(run(build), c.printed) << c.output << " " << c.error;
    EXPECT_EQ(context.program.outputFile, c.outputFile);
    EXPECT_EQ(context.program.errorFile, c.errorFile);
  }
}

// A VM library's JNI_CreateJavaVM that only notes the library search
// variable it saw, and fails.
std::string seenDuringCreation;
// Returns JNI_ERR so that createJavaVm fails right after the variable was recorded, and the test
// can then compare it.
jint JNICALL noteSearchVariable(JavaVM** /*vm*/, void** /*env*/, void* /*arguments*/) {
  seenDuringCreation = fake::state().environment["Path"];
  return JNI_ERR;
}

// Where the VM puts its own folders after those of the library search
// variable, the launcher's list goes there while the VM is created, and the
// variable is the inherited one again afterwards.
TEST_F(VmOptionsTest, TheLibraryPathGoesThroughTheVariableWhereTheVmReadsIt) {
  // With this flag set, the library path is not passed as a -Djava.library.path option but kept in
  // libraryPath for the search variable.
  fake::state().vmReadsLibrarySearchVariable = true;
  context.program.libraryPath = "native";
  run([](LauncherContext& c) { prepareEnvironment(c.settings, c.runtime, c.program); });
  EXPECT_TRUE(context.program.vmOptions.empty());
  // The stored list is the same text the option would have carried.
  EXPECT_EQ(context.program.libraryPath, "native;C:\\App\\;.;C:\\Windows;C:\\App\\jre\\lib");

  context.vm.createJavaVmEntry = reinterpret_cast<void*>(noteSearchVariable);
  const std::string inherited = fake::state().environment["Path"];
  // The failed creation prints a message, so the capture is not empty. The inner check requires
  // createJavaVm to report failure.
  EXPECT_NE(
      run([](LauncherContext& c) { EXPECT_FALSE(createJavaVm(c.settings, c.program, c.vm)); }), "");
  EXPECT_EQ(seenDuringCreation, context.program.libraryPath);
  // After creation, even a failed one, Path holds the inherited value again.
  EXPECT_EQ(fake::state().environment["Path"], inherited);
}

TEST_F(VmOptionsTest, TheMainJarLeadsTheClassPathAndFolderWildcardsAreExpanded) {
  fake::state().environment["LIBS"] = "C:\\L";
  fake::state().environment["APP"] = "C:\\M";
  // The fake folder holds two jar files and a text file. The wildcard takes only the jars, sorted
  // by name.
  fake::state().folders["C:\\L\\"] = {"b.jar", "a.jar", "a.txt"};
  fake::setIni(kIni, kClassPathSection, "Class Path", "%LIBS%\\*;app.jar");
  // The main jar check looks in these fake files, and the expanded main jar path is among them.
  fake::state().existingFiles = {"C:\\M\\main.jar", "main.jar"};
  context.program.mainJar = "%APP%\\main.jar";
  // Called directly, without run, so nothing is captured and a printed message would not fail the
  // test.
  readStartSettings(context.settings);
  readSettings(context.settings);
  EXPECT_TRUE(buildVmOptions(context.settings, java9Of(context), context.program));
  // The main jar comes first, then a.jar and b.jar in place of %LIBS%\*, then app.jar.
  EXPECT_EQ(context.program.vmOptions,
            std::vector<std::string>{
                "-Djava.class.path=C:\\M\\main.jar;C:\\L\\a.jar;C:\\L\\b.jar;app.jar"});
  // The main jar is stored in its expanded form.
  EXPECT_EQ(context.program.mainJar, "C:\\M\\main.jar");

  SetUp();
  context.program.vmOptions.clear();
  fake::setIni(kIni, kRuntimeSection, "Virtual Machine Parameters", "-Xss1m");
  fake::state().existingFiles = {"main.jar"};
  context.program.mainJar = "main.jar";
  // No class path is configured, yet the main jar alone satisfies the class path rule.
  EXPECT_EQ(run(build), "") << "a main jar alone is a class path";
  EXPECT_EQ(context.program.vmOptions,
            (std::vector<std::string>{"-Djava.class.path=main.jar", "-Xss1m"}));
}

// A main jar that is not there ends the start before the VM with one
// message naming it, instead of the VM's stack trace of the failed open.
TEST_F(VmOptionsTest, AMissingMainJarIsNamedBeforeAnyVm) {
  fake::setIni(kIni, kClassPathSection, "Class Path", "app.jar");
  // This path is not among the fake's existing files, so the jar counts as missing.
  context.program.mainJar = "C:\\App\\main.jar";
  bool built = true;
  EXPECT_EQ(
      run([&](LauncherContext& c) { built = buildVmOptions(c.settings, java9Of(c), c.program); }),
      "Error: The main jar C:\\App\\main.jar does not exist. \n");
  EXPECT_FALSE(built);
  // Building stops before any option is added.
  EXPECT_TRUE(context.program.vmOptions.empty());
}

// A file's options take the file's place, unexpanded and in order (its
// -Xss gives way to a later one of the configuration), "@@" stands for
// "@", and "--disable-@files" stops the reading of files and the unescaping
// of "@@", as with the java command.
TEST_F(VmOptionsTest, OptionsWrittenAsForTheJavaCommand) {
  fake::state().environment["HERE"] = "C:\\App";
  // Line breaks and runs of blanks separate options, # starts a comment that runs to the end of
  // the line, and %HERE% inside the file is not expanded.
  fake::state().fileContents["C:\\App\\opts.args"] =
      "-Xss2m --add-exports\n  a/b=c # %HERE%\n\"-Dx=y z\" -Dh=%HERE% --disable-@files\n";
  fake::setIni(kIni, kClassPathSection, "Class Path", "app.jar");
  // The file name itself is expanded, so @%HERE%\opts.args reads C:\App\opts.args.
  fake::setIni(kIni, kRuntimeSection, "Virtual Machine Parameters",
               "@@literal @%HERE%\\opts.args --add-opens java.base/x=ALL -p \"my mods\" "
               "@@later @later.args -Xss512k --add-modules");
  EXPECT_EQ(run(build), "");
  // Traced: @@literal becomes @literal, and the file's options follow in its place. --add-exports,
  // --add-opens and -p are joined to their values with =. After the file's --disable-@files,
  // @@later and @later.args stay as written and the second file is not read. A final --add-modules
  // without a value is kept as it is.
  EXPECT_EQ(context.program.vmOptions,
            (std::vector<std::string>{"-Djava.class.path=app.jar", "@literal", "-Xss2m",
                                      "--add-exports=a/b=c", "-Dx=y z", "-Dh=%HERE%",
                                      "--add-opens=java.base/x=ALL", "--module-path=my mods",
                                      "@@later", "@later.args", "-Xss512k", "--add-modules"}));
  // The last -Xss wins over the file's -Xss2m: 512 * 1024 = 524288 bytes.
  EXPECT_EQ(context.program.javaThreadStackSize, 512u * 1024u);
}

TEST_F(VmOptionsTest, AnArgumentFileThatCannotBeReadStopsTheStart) {
  fake::setIni(kIni, kClassPathSection, "Class Path", "app.jar");
  fake::setIni(kIni, kRuntimeSection, "Virtual Machine Parameters", "-Da=1 @missing.args");
  bool built = true;
  // built starts true, so a false result shows that the call really wrote it.
  EXPECT_EQ(
      run([&](LauncherContext& c) { built = buildVmOptions(c.settings, java9Of(c), c.program); }),
      "Error: The argument file missing.args cannot be read: error 2. \n");
  EXPECT_FALSE(built);
}

// The runtime tells its Java version by the JNI versions it accepts.
jint JNICALL answerAsJava9(void* arguments) {
  // Accepts any requested version up to JNI_VERSION_9. answerAsJava8 below refuses that version
  // with JNI_EVERSION, so only this fake counts as Java 9 or later.
  return static_cast<JavaVMInitArgs*>(arguments)->version <= JNI_VERSION_9 ? JNI_OK : JNI_EVERSION;
}
jint JNICALL answerAsJava8(void* arguments) {
  return static_cast<JavaVMInitArgs*>(arguments)->version <= JNI_VERSION_1_8 ? JNI_OK
                                                                             : JNI_EVERSION;
}

TEST_F(VmOptionsTest, JdkJavaOptionsComeFirstOnRuntimesOfJava9AndLater) {
  struct Case {
    // The default-init-args entry whose answers decide whether the runtime counts as Java 9 or
    // later.
    jint(JNICALL* runtime)(void*);
    const char* value;
    bool built;
    std::vector<std::string> options;
    const char* printed;
    const char* note;
  };
  // In the first row the variable's options come after the class path and before the
  // configuration's -Dini=1; single and double quotes are removed and @opts.args is read from the
  // fake file. A Java 8 runtime ignores the variable and prints no note. --version or an unmatched
  // quote stops the build, and the note is printed even then.
  const Case cases[] = {
      {answerAsJava9,
       "-Da=\"x y\"  --add-opens 'a/b=c' @opts.args",
       true,
       {"-Djava.class.path=app.jar", "-Da=x y", "--add-opens=a/b=c", "-Dfile=1", "-Dini=1"},
       "",
       "NOTE: Picked up JDK_JAVA_OPTIONS: -Da=\"x y\"  --add-opens 'a/b=c' @opts.args\n"},
      {answerAsJava8, "-Da=1", true, {"-Djava.class.path=app.jar", "-Dini=1"}, "", ""},
      {answerAsJava9,
       "-Da=1 --version",
       false,
       {},
       "Error: Option --version is not allowed in environment variable JDK_JAVA_OPTIONS. \n",
       "NOTE: Picked up JDK_JAVA_OPTIONS: -Da=1 --version\n"},
      {answerAsJava9,
       "-Da=\"x",
       false,
       {},
       "Error: Unmatched quote in environment variable JDK_JAVA_OPTIONS. \n",
       "NOTE: Picked up JDK_JAVA_OPTIONS: -Da=\"x\n"},
  };
  for (const Case& c : cases) {
    SetUp();
    context.program.vmOptions.clear();
    fake::setIni(kIni, kClassPathSection, "Class Path", "app.jar");
    fake::setIni(kIni, kRuntimeSection, "Virtual Machine Parameters", "-Dini=1");
    fake::state().fileContents["opts.args"] = "-Dfile=1";
    fake::state().environment["JDK_JAVA_OPTIONS"] = c.value;
    context.vm.getDefaultInitArgsEntry = reinterpret_cast<void*>(c.runtime);
    // built starts at the opposite of the expected result, so a missing assignment shows up as a
    // failure.
    bool built = !c.built;
    // Standard error is captured around run, whose own capture holds standard output. The note
    // goes to standard error and error messages go to standard output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(run([&](LauncherContext& step) {
                built = buildVmOptions(step.settings, java9Of(step), step.program);
              }),
              c.printed);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.note) << c.value;
    EXPECT_EQ(built, c.built) << c.value;
    if (c.built) {
      EXPECT_EQ(context.program.vmOptions, c.options) << c.value;
    }
  }
}

// The note that JDK_JAVA_OPTIONS was picked up is printed before the
// class path is known; when the options are then dropped, the message says
// so, in the user's language.
TEST_F(VmOptionsTest, WithoutAClassPathPickedUpOptionsAreSaidToBeUnused) {
  // The note goes to standard error before the missing class path is found. The second error line
  // then says that the picked-up options were dropped too.
  fake::state().environment["JDK_JAVA_OPTIONS"] = "-Xmx64m";
  context.vm.getDefaultInitArgsEntry = reinterpret_cast<void*>(answerAsJava9);
  const std::pair<fake::Language, const char*> rows[] = {
      {fake::Language::English,
       "Error: Java Class Path was not specified in INI file. \n"
       "Error: The options picked up from JDK_JAVA_OPTIONS were not used either, since no class "
       "path is configured. \n"},
      {fake::Language::German,
       "Error: Java Class Path war in der INI-Datei nicht angegeben. \n"
       "Error: Die aus JDK_JAVA_OPTIONS übernommenen Optionen wurden ebenfalls nicht verwendet, da "
       "kein Klassenpfad konfiguriert ist. \n"},
      {fake::Language::Spanish,
       "Error: La trayectoria de la clase de Java no fue especificada en archivo de INI. \n"
       "Error: Las opciones tomadas de JDK_JAVA_OPTIONS tampoco se usaron, porque no hay ninguna "
       "ruta de clases configurada. \n"},
  };
  for (const auto& [language, printed] : rows) {
    // Each language row starts from a fresh ProgramStart. The fake state is not reset between
    // rows; only its language changes.
    context.program = ProgramStart{};
    fake::state().language = language;
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(build), printed);
    // The note is checked only for naming the variable, since its full text is fixed in the
    // earlier test.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("JDK_JAVA_OPTIONS"), std::string::npos);
    EXPECT_TRUE(context.program.vmOptions.empty());
  }
}

TEST(LoadJvmLibrary, ReportsTheFailingCallsErrorCode) {
  fake::reset();
  LauncherContext context;
  context.runtime.jvmLibraryPath = "C:\\jre\\bin\\client\\jvm.dll";
  // The fake load fails with this code, and the message must carry it unchanged.
  fake::state().loadLibraryError = 126;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(loadJvmLibrary(context.runtime.jvmLibraryPath, context.vm));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error: Failed to load Java VM library: C:\\jre\\bin\\client\\jvm.dll (errno = 126).\n "
            "\n");

  // A library without either entry point gives the same message, so both lookups are checked and
  // reported alike.
  for (const char* missing : {"JNI_CreateJavaVM", "JNI_GetDefaultJavaVMInitArgs"}) {
    fake::reset();
    fake::state().missingSymbols.insert(missing);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(loadJvmLibrary(context.runtime.jvmLibraryPath, context.vm)) << missing;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error: Windows exception: cannot find CreateJavaVM JNI (errno = 127).\n \n")
        << missing;
  }
}

}  // namespace
}  // namespace launcher
