#include "options/option_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace launcher {
namespace {

using Options = std::vector<std::string>;

// Every row was checked against the java command of JDK 17 and JDK 25,
// which prints the options it read from a file with
// _JAVA_LAUNCHER_DEBUG=1.
TEST(SplitArgumentFile, ReadsWordsQuotesEscapesAndCommentsAsTheJavaCommandDoes) {
  struct Case {
    const char* content;
    Options options;
  };
  const Case cases[] = {
      {"", {}},
      {"  \n\t\r\f ", {}},
      {"-Xmx1g  -Da=1\n-Db=2\r\n", {"-Xmx1g", "-Da=1", "-Db=2"}},
      {"-Dc=\"q u\"o't e'", {"-Dc=q uot e"}},
      {"-Dg='a\"b'", {"-Dg=a\"b"}},
      // Outside quotes a backslash is a plain character; inside it escapes.
      {"-Dd=back\\slash \"-De=in\\tq\\\\x\\\"\"", {"-Dd=back\\slash", "-De=in\tq\\x\""}},
      // A quote ends at the line's end, also at the file's end.
      {"-Dh=\"open\n-Di=after", {"-Dh=open", "-Di=after"}},
      {"-Da=\"partial", {"-Da=partial"}},
      // A backslash at a line's end inside quotes joins the next line
      // without its leading blanks; a second backslash keeps them.
      {"-Df=\"line1\\\n     cont\" #c", {"-Df=line1cont"}},
      {"\"/lib/cool\\\n   \\ app\"", {"/lib/cool app"}},
      {"-Da=\"x\\\r\n   y\"", {"-Da=xy"}},
      // Comments: a whole line, the rest of a line, and a # inside a word,
      // which takes the word's beginning with it.
      {"# all of it\n-Da=1 # the rest\n", {"-Da=1"}},
      {"-Da=x#y -Db=1\n-Dc=2", {"-Dc=2"}},
      {"-Dx=\"1\"#c\n-Dy=2", {"-Dx=1-Dy=2"}},
      {"\"a#b\"", {"a#b"}},
      // Empty quotes give an empty word before a line end, none at the end.
      {"\"\"\n", {""}},
      {"-Da=1 \"\"", {"-Da=1"}},
      // A word cut off inside an escape or a joined line is lost.
      {"-Da=\"x\\", {}},
      {"-Da=\"x\\\n   ", {}},
      {"-Da=\"x\\\\", {"-Da=x\\"}},
      // @ in a file is no file reference.
      {"@other.args @@x", {"@other.args", "@@x"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(splitArgumentFile(c.content), c.options) << c.content;
  }
}

// The java command keeps what it has of a word at the end of each block of
// 4096 bytes it reads, which only a # inside that word reveals.
TEST(SplitArgumentFile, AWordAcrossTheJavaCommandsReadBlocksLosesWhatItLoses) {
  const std::string start = std::string(4094, ' ') + "ab";
  EXPECT_EQ(splitArgumentFile(start + "cd#x\n-Dy=1\n"), Options{"ab-Dy=1"});
  EXPECT_EQ(splitArgumentFile(start + "cd e\n"), (Options{"abcd", "e"}));
}

TEST(SplitEnvironmentOptions, WordsAndQuotesAsTheJavaCommandReadsThem) {
  struct Case {
    const char* text;
    bool closed;
    Options options;
  };
  const Case cases[] = {
      {"", true, {}},
      {" \t\n\v\f\r", true, {}},
      {"-Da=\"x y\" -Db='p\"q'", true, {"-Da=x y", "-Db=p\"q"}},
      {"  -Da=x\\ty\"z\"  @file ", true, {"-Da=x\\tyz", "@file"}},
      {"-Da=\"\"", true, {"-Da="}},
      {"-Da=\"x", false, {}},
      {"-Da=1 -Db='x", false, {}},
  };
  for (const Case& c : cases) {
    Options options;
    EXPECT_EQ(splitEnvironmentOptions(c.text, options), c.closed) << c.text;
    if (c.closed) {
      EXPECT_EQ(options, c.options) << c.text;
    }
  }
}

TEST(JoinSpacedOptions, GivesEachSpacedModuleOptionItsValue) {
  Options options{"-Djava.class.path=--add-opens",
                  "--add-opens",
                  "java.base/java.lang=ALL-UNNAMED",
                  "-p",
                  "mods",
                  "--module-path",
                  "more",
                  "--add-modules=java.sql",
                  "--add-exports",
                  "--add-reads",
                  "--enable-native-access",
                  "ALL-UNNAMED",
                  "-Xmx1g",
                  "--patch-module"};
  joinSpacedOptions(options, 1);
  EXPECT_EQ(options,
            (Options{"-Djava.class.path=--add-opens", "--add-opens=java.base/java.lang=ALL-UNNAMED",
                     "--module-path=mods", "--module-path=more", "--add-modules=java.sql",
                     "--add-exports=--add-reads", "--enable-native-access=ALL-UNNAMED", "-Xmx1g",
                     "--patch-module"}));
}

}  // namespace
}  // namespace launcher
