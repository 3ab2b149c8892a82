/*
 * Tests LauncherContext::initialize against a fake platform and a fake dialog. Each test sets INI
 * values through fake::setIni and files through fake::state(), runs initialize with stdout
 * captured, and then checks the returned flag, the exact printed errors, the chosen JVM library,
 * directory changes and profile writes. The fakes are reset before each test. Tests that loop over
 * cases reset them again for each case, because the fakes keep their settings between starts.
 */
#include "start/launcher_context.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "config/configuration.h"
#include "fakes/fake_platform.h"
#include "fakes/fake_ui.h"

namespace launcher {
namespace {

class LauncherContextTest : public testing::Test {
protected:
  // Both fakes are reset here, so no INI value, file, pick or language carries over from an
  // earlier test.
  void SetUp() override {
    fake::reset();
    fake::resetUi();
  }

  // Captures everything initialize prints into output, so a test can compare the error text byte
  // for byte; the result is passed back unchanged.
  bool initialize(LauncherContext& context) {
    testing::internal::CaptureStdout();
    const bool result = context.initialize();
    output = testing::internal::GetCapturedStdout();
    return result;
  }

  std::string output;
};

TEST_F(LauncherContextTest, StartsWithTheDocumentedInitialValues) {
  const LauncherContext context;
  EXPECT_EQ(context.wanted.jvmType, JvmType::Default);
  EXPECT_TRUE(context.wanted.bothKinds && context.wanted.sunAllowed && context.wanted.sunFavored);
  EXPECT_FALSE(context.wanted.jdkWanted || context.wanted.jreWanted ||
               context.wanted.jrockitAllowed || context.wanted.jrockitFavored ||
               context.settings.serviceMode || context.instance.singleInstance ||
               context.instance.isFirstInstance || context.program.failureCheck ||
               context.program.overrideWorkingDir);
  EXPECT_EQ(context.vm.javaVm, nullptr);
  EXPECT_EQ(context.program.javaThreadStackSize, 0u);
  EXPECT_TRUE(context.program.arguments.empty() && context.program.vmOptions.empty());
}

// With no INI file at all, two errors are printed in this order: the missing main class first,
// then the file that was looked for. The platform's arguments are still taken over, and "b c"
// stays one argument.
TEST_F(LauncherContextTest, WithoutAConfigurationTheStartFailsWithMessage210AndTheFileItLookedFor) {
  fake::state().arguments = {"a", "b c"};
  LauncherContext context;
  EXPECT_FALSE(initialize(context));
  EXPECT_EQ(output,
            "Error: Main class was not specified in INI file. \n"
            "Error: The configuration file C:\\App\\tool.ini does not exist. \n");
  EXPECT_EQ(context.program.arguments, (std::vector<std::string>{"a", "b c"}));
}

TEST_F(LauncherContextTest, AFailingModulePathEndsTheStartWithMessage202) {
  // The fake's error number 5 shows up as "errno = 5". The message ends in a line feed, so the
  // frame adds a line that holds only one blank.
  fake::state().modulePathError = 5;
  LauncherContext context;
  EXPECT_FALSE(initialize(context));
  EXPECT_EQ(output, "Error: Windows exception: failed to get the module path (errno = 5).\n \n");
}

TEST_F(LauncherContextTest, WorkingDirectoryOverrideMovesToTheExecutablesFolder) {
  fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "Main Class", "Main");
  // "yES" still counts as yes, so the value is not read case by case; the second start below shows
  // that "no" leaves the directory alone.
  fake::setIni("C:\\App\\tool.ini", kApplicationSection, "Override WorkingDir", "yES");
  LauncherContext context;
  initialize(context);
  // Exactly one directory change, to the folder that holds tool.ini, C:\App.
  EXPECT_EQ(fake::state().currentDirectories, std::vector<std::string>{"C:\\App"});

  fake::setIni("C:\\App\\tool.ini", kApplicationSection, "Override WorkingDir", "no");
  fake::state().currentDirectories.clear();
  LauncherContext other;
  initialize(other);
  EXPECT_TRUE(fake::state().currentDirectories.empty());
}

// The configured folder does not exist and no file exists at all. The reset fake dialog yields no
// runtime, so the start fails without printing anything and without writing a profile.
TEST_F(LauncherContextTest, NoRuntimeAndACancelledDialogFailSilently) {
  fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "Main Class", "Main");
  fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "JRE Path", "D:\\nothing");
  LauncherContext context;
  EXPECT_FALSE(initialize(context));
  EXPECT_EQ(output, "");
  EXPECT_TRUE(context.runtime.jvmLibraryPath.empty());
  EXPECT_TRUE(fake::state().writes.empty());
}

TEST_F(LauncherContextTest, APickedRuntimeIsUsedAtOnceAndRememberedWithItsSeparator) {
  struct Case {
    const char* name;
    bool ntPlatform;
    std::vector<std::string> picks;
    bool pressOk;
    // A non-null value is the profile file that the pick must be written to.
    const char* writtenTo;  // nullptr: nothing is written and the start fails
  };
  const char* perUser = "C:\\Users\\u\\AppData\\Roaming\\My App\\{1}\\tool.ini";
  // The NT case shows the per-user path: the product name "My: App" loses its colon and becomes
  // "My App", and the product code "{1}" is the next folder. The last case shows that an unfit
  // second pick undoes the fitting first one.
  const Case cases[] = {
      {"NT platform: the per-user file", true, {"D:\\jre6"}, true, perUser},
      {"other platforms: the launcher's own file", false, {"D:\\jre6"}, true, "C:\\App\\tool.ini"},
      {"a fitting pick, then Cancel", true, {"D:\\jre6"}, false, nullptr},
      {"a fitting pick, then an unfit one leaves OK disabled",
       true,
       {"D:\\jre6", "E:\\"},
       true,
       nullptr},
  };
  for (const Case& c : cases) {
    fake::reset();
    fake::resetUi();
    fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "Main Class", "Main");
    fake::setIni("C:\\App\\tool.ini", kProductSection, "Product Name", "My: App");
    fake::setIni("C:\\App\\tool.ini", kProductSection, "Product Code", "{1}");
    fake::state().ntPlatform = c.ntPlatform;
    fake::state().existingFiles = {"D:\\jre6\\bin\\client\\jvm.dll"};
    fake::ui().picks = c.picks;
    fake::ui().pressOk = c.pressOk;
    LauncherContext context;
    // The start succeeds exactly when the pick is written somewhere.
    EXPECT_EQ(initialize(context), c.writtenTo != nullptr) << c.name;
    // Whatever the outcome, one start shows the dialog once.
    EXPECT_EQ(fake::ui().dialogsShown, 1) << c.name;
    EXPECT_EQ(output, "") << c.name;
    if (c.writtenTo == nullptr) {
      EXPECT_TRUE(fake::state().writes.empty()) << c.name;
      continue;
    }
    EXPECT_EQ(context.runtime.jvmLibraryPath, "D:\\jre6\\bin\\client\\jvm.dll") << c.name;
    ASSERT_EQ(fake::state().writes.size(), 1u) << c.name;
    const fake::ProfileWrite& write = fake::state().writes[0];
    EXPECT_EQ(write.file, c.writtenTo) << c.name;
    EXPECT_EQ(write.section, "Java Runtime Environment") << c.name;
    EXPECT_EQ(write.key, "JRE Path") << c.name;
    // The pick "D:\jre6" is stored with a trailing separator as "D:\jre6\".
    EXPECT_EQ(write.value, "D:\\jre6\\") << c.name;
  }
}

// Without a per-user folder the picked runtime cannot be remembered, and the
// launcher's own file is every user's: the start goes on with the pick and
// tells the user that the next start will ask again.
TEST_F(LauncherContextTest, WithoutAPerUserFolderAPickedRuntimeIsUsedOnceAndTheUserIsTold) {
  const std::pair<fake::Language, const char*> rows[] = {
      {fake::Language::English,
       "The folder D:\\jre6\\ is used for this start only: without a usable APPDATA there is no "
       "per-user folder to remember it in.\n"},
      {fake::Language::German,
       "Das Verzeichnis D:\\jre6\\ wird nur für diesen Start verwendet: ohne brauchbares APPDATA "
       "gibt es kein benutzereigenes Verzeichnis, in dem es vermerkt werden könnte.\n"},
      {fake::Language::Spanish,
       "La carpeta D:\\jre6\\ se usa solo para este inicio: sin un APPDATA utilizable no hay "
       "ninguna carpeta del usuario donde recordarla.\n"},
  };
  for (const auto& [language, note] : rows) {
    fake::reset();
    fake::resetUi();
    fake::state().language = language;
    fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "Main Class", "Main");
    // An empty per-user base means there is no per-user folder, so the pick cannot be stored.
    fake::state().perUserBase.clear();
    fake::state().existingFiles = {"D:\\jre6\\bin\\client\\jvm.dll"};
    fake::ui().picks = {"D:\\jre6"};
    fake::ui().pressOk = true;
    LauncherContext context;
    testing::internal::CaptureStderr();
    // The start still succeeds. The note goes to stderr in the fake's language, while stdout stays
    // separate in output.
    EXPECT_TRUE(initialize(context));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), note);
    EXPECT_EQ(context.runtime.jvmLibraryPath, "D:\\jre6\\bin\\client\\jvm.dll");
    EXPECT_TRUE(fake::state().writes.empty());
  }
}

TEST_F(LauncherContextTest, TheDialogTellsWhichRuntimeTheConfigurationAsksFor) {
  fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "Main Class", "Main");
  // The minimum "1.5.0_10" shows up in the message as 1.5.0.10. The type "server" reaches the
  // dialog as JvmType::Server and adds "with a server JVM" to the text.
  fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "Minimum Version", "1.5.0_10");
  fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "Maximum Version", "1.6");
  fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "JVM Type", "server");
  LauncherContext context;
  EXPECT_FALSE(initialize(context));
  EXPECT_EQ(fake::ui().shownJvmType, JvmType::Server);
  EXPECT_EQ(fake::ui().shownMessage,
            "The Java Runtime Environment (JRE) was not found. Please  download and install a JRE "
            "with a server JVM (version between 1.5.0.10 and 1.6) from:");
}

// The dialog keeps the message as it was and adds what the search passed
// over after it.
TEST_F(LauncherContextTest, TheDialogNamesTheUnusedFolderAndTheRuntimesLeftOut) {
  fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "Main Class", "Main");
  // %JAVA_HOME% is not expanded. It is read as a folder named %JAVA_HOME%\, which does not exist.
  fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "JRE Path", "%JAVA_HOME%");
  fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "Minimum Version", "11");
  fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "Maximum Version", "11");
  // A registered JDK 17.0.2 with a library is still rejected, because the window here is 11 to 11.
  // The findings name both its version and its folder.
  fake::registerVersion("Software\\JavaSoft\\JDK\\", "17.0.2", "C:\\jdk17\\");
  fake::state().existingFiles.insert("C:\\jdk17\\bin\\server\\jvm.dll");
  LauncherContext context;
  EXPECT_FALSE(initialize(context));
  EXPECT_EQ(fake::ui().shownMessage,
            "The Java Runtime Environment (JRE) was not found. Please  download and install a JRE "
            "(version 11 is required) from:");
  EXPECT_EQ(fake::ui().shownFindings,
            "\"JRE Path\" %JAVA_HOME% (read as %JAVA_HOME%\\) in C:\\App\\tool.ini was not used: "
            "there is no such folder.\nInstalled but not considered: 17.0.2 (C:\\jdk17\\): outside "
            "the version window 11 to 11.");
}

TEST_F(LauncherContextTest, RuntimeSourcesAreTriedInOrderUntilOneHoldsAFittingLibrary) {
  struct Case {
    const char* name;
    const char* jrePath;
    const char* jvmType;
    std::set<std::string> files;
    std::string expected;
  };
  // The order is the configured "JRE Path", then C:\App\jre, then the executable's own folder
  // C:\App\bin. A folder counts only if java.dll and the jvm.dll of the right type are both there.
  // A plain server request finds only a client VM and fails. favor_server takes the server VM.
  const Case cases[] = {
      {"configured folder gets its separator and wins",
       "D:\\jre6",
       "",
       {"D:\\jre6\\bin\\client\\jvm.dll", "C:\\App\\jre\\bin\\java.dll",
        "C:\\App\\jre\\bin\\client\\jvm.dll"},
       "D:\\jre6\\bin\\client\\jvm.dll"},
      {"configured folder without a library falls through",
       "D:\\jre6\\",
       "",
       {"C:\\App\\jre\\bin\\java.dll", "C:\\App\\jre\\bin\\client\\jvm.dll"},
       "C:\\App\\jre\\bin\\client\\jvm.dll"},
      {"private runtime without a server VM for a server request",
       "",
       "server",
       {"C:\\App\\jre\\bin\\java.dll", "C:\\App\\jre\\bin\\client\\jvm.dll"},
       ""},
      {"private runtime in the executable's own folder",
       "",
       "favor_server",
       {"C:\\App\\bin\\java.dll", "C:\\App\\bin\\server\\jvm.dll"},
       "C:\\App\\bin\\server\\jvm.dll"},
  };
  for (const Case& c : cases) {
    fake::reset();
    fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "Main Class", "Main");
    fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "JRE Path", c.jrePath);
    fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "JVM Type", c.jvmType);
    fake::state().existingFiles = c.files;
    LauncherContext context;
    // initialize succeeds exactly when a library is expected. The failure here prints nothing, as
    // the output check below shows.
    EXPECT_EQ(initialize(context), !c.expected.empty()) << c.name;
    EXPECT_EQ(context.runtime.jvmLibraryPath, c.expected) << c.name;
    EXPECT_EQ(output, "") << c.name;
  }
}

}  // namespace
}  // namespace launcher
