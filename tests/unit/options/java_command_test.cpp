/*
 * Tests takeJavaCommandOptions and optionSize. takeJavaCommandOptions scans a VM option list from
 * a given index, takes out the options that belong to the java command, and records them in a
 * JavaCommandOptions. Class path options become -Djava.class.path, with any configured class path
 * joined before them and folder wildcards expanded. Version, settings and splash options are noted
 * and removed. optionSize reads a size with an optional unit letter.
 */
#include "options/java_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fake_platform.h"

namespace launcher {
namespace {

using Texts = std::vector<std::string>;

// Each row: the options after the class path option, the runtime's Java 9
// or later, the options that stay, and what was asked for. The fake plays
// Windows, whose class path separator is ";".
TEST(JavaCommandOptions, AreTakenOutAndNoted) {
  // options follow the base class path option. java9 is what the callback reports. The remaining
  // fields are the kept options and the values expected in JavaCommandOptions.
  struct Case {
    Texts options;
    bool java9;
    Texts kept;
    bool printsVersion;
    bool onOutput;
    bool ends;
    const char* settings;
    const char* splash;
  };
  // When java9 is false, the -- forms stay as written, --version among them. Of two version
  // options the first decides whether output goes to standard output, but a -version anywhere
  // still ends the start. Options after -version are dropped. Of the settings and splash options
  // the last one counts, and -server, -client and -Xdiag are removed.
  const Case cases[] = {
      {{"-cp", "a.jar", "-Dx=1"},
       true,
       {"-Djava.class.path=base.jar;a.jar", "-Dx=1"},
       false,
       false,
       false,
       "",
       ""},
      {{"-classpath", "a", "--class-path", "b", "--class-path=c"},
       true,
       {"-Djava.class.path=base.jar;a", "-Djava.class.path=base.jar;b",
        "-Djava.class.path=base.jar;c"},
       false,
       false,
       false,
       "",
       ""},
      {{"--class-path", "b", "--class-path=c", "--version"},
       false,
       {"--class-path", "b", "--class-path=c", "--version"},
       false,
       false,
       false,
       "",
       ""},
      {{"-cp"}, true, {}, false, false, false, "", ""},
      {{"-showversion", "-Dx"}, true, {"-Dx"}, true, false, false, "", ""},
      {{"--show-version"}, true, {}, true, true, false, "", ""},
      {{"-version"}, true, {}, true, false, true, "", ""},
      {{"--version"}, true, {}, true, true, true, "", ""},
      {{"-version", "--show-version"}, true, {}, true, false, true, "", ""},
      {{"--show-version", "-version"}, true, {}, true, true, true, "", ""},
      {{"--show-version", "-showversion"}, true, {}, true, true, false, "", ""},
      {{"-Dx", "-version", "-Xunknown", "-cp", "a"}, true, {"-Dx"}, true, false, true, "", ""},
      {{"-XshowSettings:vm", "-XshowSettings"},
       true,
       {},
       false,
       false,
       false,
       "-XshowSettings",
       ""},
      {{"-XshowSettingsX", "-server", "-client", "-Xdiag", "-Xdiagnose"},
       true,
       {"-XshowSettingsX", "-Xdiagnose"},
       false,
       false,
       false,
       "",
       ""},
      {{"-splash:a.png", "-splash:b b.png"}, true, {}, false, false, false, "", "b b.png"},
  };
  for (const Case& c : cases) {
    Texts options{"-Djava.class.path=base.jar"};
    options.insert(options.end(), c.options.begin(), c.options.end());
    JavaCommandOptions asked;
    takeJavaCommandOptions(
        options, 1, "base.jar", [&] { return c.java9; }, asked);
    Texts kept{"-Djava.class.path=base.jar"};
    kept.insert(kept.end(), c.kept.begin(), c.kept.end());
    const std::string row = testing::PrintToString(c.options);
    EXPECT_EQ(options, kept) << row;
    EXPECT_EQ(asked.printsVersion, c.printsVersion) << row;
    EXPECT_EQ(asked.versionOnOutput, c.onOutput) << row;
    EXPECT_EQ(asked.endsAfterVersion, c.ends) << row;
    EXPECT_EQ(asked.showSettings, c.settings) << row;
    EXPECT_EQ(asked.splashImage, c.splash) << row;
  }
}

// Without a configured class path the option's value is the class path,
// with its folder wildcards expanded as java expands them.
TEST(JavaCommandOptions, AClassPathAloneIsExpandedAsJavaExpandsIt) {
  fake::reset();
  fake::state().folders["lib\\"] = {"b.jar", "a.JAR", "notes.txt"};
  Texts options{"-cp", "lib\\*;x"};
  JavaCommandOptions asked;
  // With index 0 and no configured class path, the value stands alone. lib\* becomes the folder's
  // jars in byte order, so a.JAR comes before b.jar and notes.txt is left out.
  takeJavaCommandOptions(
      options, 0, "", [] { return true; }, asked);
  EXPECT_EQ(options, Texts{"-Djava.class.path=lib\\a.JAR;lib\\b.jar;x"});
  EXPECT_TRUE(asked.givesClassPath);
}

// The java command refuses a class path option that ends the list; one
// that takes the next option as its value is whole, whatever that value.
TEST(JavaCommandOptions, AClassPathOptionWithoutItsValueIsNamed) {
  // A class path option at the end of the list is named in classPathWithoutValue and gives no
  // class path.
  for (const char* option : {"-cp", "-classpath", "--class-path"}) {
    Texts options{"-Dx", option};
    JavaCommandOptions asked;
    takeJavaCommandOptions(
        options, 0, "", [] { return true; }, asked);
    EXPECT_EQ(asked.classPathWithoutValue, option);
    EXPECT_FALSE(asked.givesClassPath) << option;
  }
  // -cp takes the next option as its value even when it is -version, so no version request is
  // noted.
  Texts options{"-cp", "-version"};
  JavaCommandOptions asked;
  takeJavaCommandOptions(
      options, 0, "", [] { return true; }, asked);
  EXPECT_EQ(asked.classPathWithoutValue, "");
  EXPECT_EQ(options, Texts{"-Djava.class.path=-version"});
}

TEST(OptionSize, ReadsSizesAsTheVmDoes) {
  // The suffixes k, m, g and t in either case shift by 10, 20, 30 and 40 bits. An empty text, a
  // suffix alone, an unknown suffix and a number too large all give 0.
  EXPECT_EQ(optionSize("64m"), 64LL << 20);
  EXPECT_EQ(optionSize("1G"), 1LL << 30);
  EXPECT_EQ(optionSize("512k"), 512LL << 10);
  EXPECT_EQ(optionSize("2t"), 2LL << 40);
  EXPECT_EQ(optionSize("65536"), 65536);
  EXPECT_EQ(optionSize(""), 0);
  EXPECT_EQ(optionSize("m"), 0);
  EXPECT_EQ(optionSize("1x"), 0);
  EXPECT_EQ(optionSize("99999999999999999999"), 0);
}

}  // namespace
}  // namespace launcher
