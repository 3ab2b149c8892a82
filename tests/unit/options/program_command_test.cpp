/*
 * Tests how a start names its program. prependFixedArguments puts the ini's Arguments before the
 * command line arguments. addProgramCommand appends -Dsun.java.command, naming the main class,
 * module or jar followed by the arguments. addLauncherKind appends -Dsun.java.launcher unless the
 * options already set it.
 */
#include "options/program_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/configuration.h"
#include "core/keys.h"
#include "fakes/fake_platform.h"

namespace launcher {
namespace {

using Texts = std::vector<std::string>;

const char* const kIni = "C:\\App\\tool.ini";

TEST(ProgramCommand, FixedArgumentsComeFirstAndNameTheProgramWithTheOthers) {
  fake::reset();
  // Quotes group words, doubled quotes inside quotes give one quote character, and %CONF% is
  // replaced from the environment.
  fake::setIni(kIni, kApplicationSection, "Arguments",
               "--config \"two words\"  %CONF% \"say \"\"hi\"\"\"");
  fake::state().environment["CONF"] = "C:\\etc\\app.conf";
  Settings settings;
  ProgramStart program;
  program.mainClass = "com/example/Main";
  program.arguments = {"cli", "x y"};
  readStartSettings(settings);
  readSettings(settings);
  prependFixedArguments(settings, program);
  EXPECT_EQ(program.arguments,
            (Texts{"--config", "two words", "C:\\etc\\app.conf", "say \"hi\"", "cli", "x y"}));

  addProgramCommand(program);
  EXPECT_TRUE(addLauncherKind(program.vmOptions));
  // The class name uses dots instead of slashes, and the arguments are joined by single spaces
  // without quotes, so "two words" appears as two bare words.
  EXPECT_EQ(program.vmOptions,
            (Texts{"-Dsun.java.command=com.example.Main --config two words C:\\etc\\app.conf say "
                   "\"hi\" cli x y",
                   "-Dsun.java.launcher=SUN_STANDARD"}));
}

TEST(ProgramCommand, WithoutFixedArgumentsMainGetsTheCommandLineAlone) {
  fake::reset();
  fake::setIni(kIni, kRuntimeSection, "Main Class", "Main");
  Settings settings;
  ProgramStart program;
  program.arguments = {"a"};
  readStartSettings(settings);
  readSettings(settings);
  prependFixedArguments(settings, program);
  EXPECT_EQ(program.arguments, Texts{"a"});
}

// A module names the program as java -m names it: with the class when it
// is configured, alone when its descriptor names the class.
TEST(ProgramCommand, AModuleIsNamedAsForJavaDashM) {
  fake::reset();
  Settings settings;
  ProgramStart program;
  program.mainModule = "hello";
  program.mainClass = "hello/Main";
  program.arguments = {"a"};
  addProgramCommand(program);
  // With a class, the command is the module, a slash and the dotted class, as java -m module/class
  // would give.
  EXPECT_EQ(program.vmOptions, Texts{"-Dsun.java.command=hello/hello.Main a"});

  ProgramStart alone;
  alone.mainModule = "hello";
  addProgramCommand(alone);
  EXPECT_EQ(alone.vmOptions, Texts{"-Dsun.java.command=hello"});
}

// A jar that names the main class is the command, as for java -jar.
TEST(ProgramCommand, AMainJarIsTheCommandWhenItNamesTheClass) {
  fake::reset();
  Settings settings;
  ProgramStart program;
  program.mainJar = "C:\\App\\app.jar";
  program.arguments = {"a"};
  addProgramCommand(program);
  EXPECT_EQ(program.vmOptions, Texts{"-Dsun.java.command=C:\\App\\app.jar a"});
}

TEST(ProgramCommand, PropertiesTheConfigurationSetsAreLeftToIt) {
  fake::reset();
  Settings settings;
  ProgramStart program;
  program.mainClass = "Main";
  // Both properties are already present, even a -Dsun.java.launcher without a value, so nothing is
  // added and addLauncherKind returns false.
  program.vmOptions = {"-Dsun.java.command=mine", "-Dsun.java.launcher"};
  addProgramCommand(program);
  EXPECT_FALSE(addLauncherKind(program.vmOptions));
  EXPECT_EQ(program.vmOptions, (Texts{"-Dsun.java.command=mine", "-Dsun.java.launcher"}));

  // -Dsun.java.commander is a different property, so the command is still appended.
  program.vmOptions = {"-Dsun.java.commander=x"};
  addProgramCommand(program);
  EXPECT_EQ(program.vmOptions.back(), "-Dsun.java.command=Main");
}

}  // namespace
}  // namespace launcher
