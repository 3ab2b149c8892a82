/*
 * Tests how the launcher splits its own command line into arguments and drops the program name.
 * Only blanks separate arguments, a closing quote ends an argument, backslashes escape nothing and
 * bytes above 0x7f are ordinary characters. When the program's path is given, an unquoted first
 * token that holds blanks is dropped whole.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace launcher::platform {
namespace {

struct SplitCase {
  const char* name;
  std::string commandLine;
  std::vector<std::string> expected;
};

TEST(SplitCommandLine, FollowsTheLaunchersOwnRules) {
  // Without a known program path, an unquoted path with a blank loses only its part up to the
  // first blank, and the rest becomes an argument.
  const SplitCase cases[] = {
      {"plain", "tool.exe a b", {"a", "b"}},
      {"runs of blanks, trailing tabs", "tool.exe   a    b  \t \t", {"a", "b"}},
      {"leading whitespace", " \t\r\ntool.exe a", {"a"}},
      {"quoted program and argument",
       "\"C:\\Program Files\\tool.exe\" \"one two\" three",
       {"one two", "three"}},
      {"quoted part and glued text", "tool.exe \"a\"b", {"a", "b"}},
      {"inner quotes are characters", "tool.exe a\"b c\"", {"a\"b", "c\""}},
      {"empty quoted argument", "tool.exe \"\"", {""}},
      {"empty quoted argument in the middle", "tool.exe \"\" x", {"", "x"}},
      {"missing closing quote", "tool.exe \"abc def", {"abc def"}},
      {"backslash does not escape", "tool.exe \"C:\\dir\\\" x", {"C:\\dir\\", "x"}},
      {"tab does not separate", "tool.exe a\tb", {"a\tb"}},
      {"unquoted program path with a blank",
       "C:\\Program Files\\tool.exe x",
       {"Files\\tool.exe", "x"}},
      {"program only", "tool.exe", {}},
      {"empty line", "", {}},
      {"whitespace only", " \t ", {}},
      {"bytes above 0x7f are characters",
       "tool.exe \xE4\xA0 \xA0"
       "b",
       {"\xE4\xA0",
        "\xA0"
        "b"}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(splitCommandLine(c.commandLine), c.expected) << c.name;
  }
}

TEST(SplitCommandLine, DropsAnUnquotedProgramPathThatHoldsBlanksWhole) {
  const std::string program = "C:\\Program Files\\App\\tool.exe";
  // The path is compared without regard to case and must be followed by a blank or the end of the
  // line. tool.exe2 does not match, so only the part up to its first blank is dropped.
  const SplitCase cases[] = {
      {"unquoted path", "C:\\Program Files\\App\\tool.exe x y", {"x", "y"}},
      {"unquoted path, other case", "c:\\PROGRAM FILES\\app\\TOOL.EXE x", {"x"}},
      {"unquoted path alone", "C:\\Program Files\\App\\tool.exe", {}},
      {"quoted path", "\"C:\\Program Files\\App\\tool.exe\" \"a b\"", {"a b"}},
      {"path only as a prefix of the first token",
       "C:\\Program Files\\App\\tool.exe2 x",
       {"Files\\App\\tool.exe2", "x"}},
      {"short program name", "tool x", {"x"}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(splitCommandLine(c.commandLine, program), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace launcher::platform
