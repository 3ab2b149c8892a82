#include "core/launcher_context.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config/configuration.h"
#include "fakes/fake_platform.h"

namespace launcher {
namespace {

class LauncherContextTest : public testing::Test {
protected:
  void SetUp() override { fake::reset(); }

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
  EXPECT_EQ(context.jvmType, JvmType::Default);
  EXPECT_TRUE(context.bothKinds && context.sunAllowed && context.sunFavored);
  EXPECT_FALSE(context.jdkWanted || context.jreWanted || context.jrockitAllowed ||
               context.jrockitFavored || context.serviceMode || context.singleInstance ||
               context.isFirstInstance || context.failureCheck || context.overrideWorkingDir);
  EXPECT_EQ(context.javaVm, nullptr);
  EXPECT_EQ(context.javaThreadStackSize, 0u);
  EXPECT_TRUE(context.arguments.empty() && context.vmOptions.empty());
}

TEST_F(LauncherContextTest, WithoutAConfigurationTheStartFailsWithMessage210) {
  fake::state().arguments = {"a", "b c"};
  LauncherContext context;
  EXPECT_FALSE(initialize(context));
  EXPECT_EQ(output, "Error: Main class was not specified in INI file. \n");
  EXPECT_EQ(context.arguments, (std::vector<std::string>{"a", "b c"}));
}

TEST_F(LauncherContextTest, AFailingModulePathEndsTheStartWithMessage202) {
  fake::state().modulePathError = 5;
  LauncherContext context;
  EXPECT_FALSE(initialize(context));
  EXPECT_EQ(output, "Error: Windows exception: failed to get the module path (errno = 5).\n \n");
}

TEST_F(LauncherContextTest, WorkingDirectoryOverrideMovesToTheExecutablesFolder) {
  fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "Main Class", "Main");
  fake::setIni("C:\\App\\tool.ini", kApplicationSection, "Override WorkingDir", "yES");
  LauncherContext context;
  initialize(context);
  EXPECT_EQ(fake::state().currentDirectories, std::vector<std::string>{"C:\\App"});

  fake::setIni("C:\\App\\tool.ini", kApplicationSection, "Override WorkingDir", "no");
  fake::state().currentDirectories.clear();
  LauncherContext other;
  initialize(other);
  EXPECT_TRUE(fake::state().currentDirectories.empty());
}

TEST_F(LauncherContextTest, NoRuntimeAndACancelledDialogFailSilently) {
  fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "Main Class", "Main");
  fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "JRE Path", "D:\\nothing");
  LauncherContext context;
  EXPECT_FALSE(initialize(context));
  EXPECT_EQ(output, "");
  EXPECT_TRUE(context.jvmLibraryPath.empty());
  EXPECT_TRUE(fake::state().writes.empty());
}

TEST_F(LauncherContextTest, RuntimeSourcesAreTriedInOrderUntilOneHoldsAFittingLibrary) {
  struct Case {
    const char* name;
    const char* jrePath;
    const char* jvmType;
    std::set<std::string> files;
    std::string expected;
  };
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
    EXPECT_EQ(initialize(context), !c.expected.empty()) << c.name;
    EXPECT_EQ(context.jvmLibraryPath, c.expected) << c.name;
    EXPECT_EQ(output, "") << c.name;
  }
}

}  // namespace
}  // namespace launcher
