#include "options/program_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/configuration.h"
#include "config/keys.h"
#include "fakes/fake_platform.h"
#include "start/launcher_context.h"

namespace launcher {
namespace {

using Texts = std::vector<std::string>;

const char* const kIni = "C:\\App\\tool.ini";

TEST(ProgramCommand, FixedArgumentsComeFirstAndNameTheProgramWithTheOthers) {
  fake::reset();
  fake::setIni(kIni, kApplicationSection, "Arguments",
               "--config \"two words\"  %CONF% \"say \"\"hi\"\"\"");
  fake::state().environment["CONF"] = "C:\\etc\\app.conf";
  LauncherContext context;
  context.mainClass = "com/example/Main";
  context.arguments = {"cli", "x y"};
  readStartSettings(context);
  readSettings(context);
  prependFixedArguments(context);
  EXPECT_EQ(context.arguments,
            (Texts{"--config", "two words", "C:\\etc\\app.conf", "say \"hi\"", "cli", "x y"}));

  addProgramCommand(context);
  EXPECT_TRUE(addLauncherKind(context));
  EXPECT_EQ(context.vmOptions,
            (Texts{"-Dsun.java.command=com.example.Main --config two words C:\\etc\\app.conf say "
                   "\"hi\" cli x y",
                   "-Dsun.java.launcher=SUN_STANDARD"}));
}

TEST(ProgramCommand, WithoutFixedArgumentsMainGetsTheCommandLineAlone) {
  fake::reset();
  fake::setIni(kIni, kRuntimeSection, "Main Class", "Main");
  LauncherContext context;
  context.arguments = {"a"};
  readStartSettings(context);
  readSettings(context);
  prependFixedArguments(context);
  EXPECT_EQ(context.arguments, Texts{"a"});
}

// A module names the program as java -m names it: with the class when it
// is configured, alone when its descriptor names the class.
TEST(ProgramCommand, AModuleIsNamedAsForJavaDashM) {
  fake::reset();
  LauncherContext context;
  context.mainModule = "hello";
  context.mainClass = "hello/Main";
  context.arguments = {"a"};
  addProgramCommand(context);
  EXPECT_EQ(context.vmOptions, Texts{"-Dsun.java.command=hello/hello.Main a"});

  LauncherContext alone;
  alone.mainModule = "hello";
  addProgramCommand(alone);
  EXPECT_EQ(alone.vmOptions, Texts{"-Dsun.java.command=hello"});
}

// A jar that names the main class is the command, as for java -jar.
TEST(ProgramCommand, AMainJarIsTheCommandWhenItNamesTheClass) {
  fake::reset();
  LauncherContext context;
  context.mainJar = "C:\\App\\app.jar";
  context.arguments = {"a"};
  addProgramCommand(context);
  EXPECT_EQ(context.vmOptions, Texts{"-Dsun.java.command=C:\\App\\app.jar a"});
}

TEST(ProgramCommand, PropertiesTheConfigurationSetsAreLeftToIt) {
  fake::reset();
  LauncherContext context;
  context.mainClass = "Main";
  context.vmOptions = {"-Dsun.java.command=mine", "-Dsun.java.launcher"};
  addProgramCommand(context);
  EXPECT_FALSE(addLauncherKind(context));
  EXPECT_EQ(context.vmOptions, (Texts{"-Dsun.java.command=mine", "-Dsun.java.launcher"}));

  context.vmOptions = {"-Dsun.java.commander=x"};
  addProgramCommand(context);
  EXPECT_EQ(context.vmOptions.back(), "-Dsun.java.command=Main");
}

}  // namespace
}  // namespace launcher
