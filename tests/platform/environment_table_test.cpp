// One table of %NAME% expansions run against the platform: the Windows
// function itself under wine64, and the launcher's own expansion on Linux.
#include "platform/environment.h"

#include <gtest/gtest.h>

#include <string>

namespace launcher::platform {
namespace {

TEST(ExpandEnvironment, FollowsTheWindowsRules) {
  setEnvironmentVariable("LAUNCHER_TEST_A", "1");
  setEnvironmentVariable("LAUNCHER_TEST_WORDS", "two words");
  struct Case {
    const char* text;
    const char* expanded;
  };
  const Case cases[] = {
      {"%LAUNCHER_TEST_A%", "1"},
      {"x%LAUNCHER_TEST_A%y", "x1y"},
      {"%LAUNCHER_TEST_A%%LAUNCHER_TEST_A%", "11"},
      {"-D=%LAUNCHER_TEST_WORDS%", "-D=two words"},
      {"%launcher_test_unset%", "%launcher_test_unset%"},
      {"%launcher_test_unset%%LAUNCHER_TEST_A%", "%launcher_test_unset%1"},
      {"100%", "100%"},
      {"%%", "%%"},
      {"50%P", "50%P"},
      {"a%LAUNCHER_TEST_A", "a%LAUNCHER_TEST_A"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    expandEnvironment(text);
    EXPECT_EQ(text, c.expanded) << c.text;
  }
}

TEST(EnvironmentVariables, SetReadBack) {
  setEnvironmentVariable("LAUNCHER_TEST_SET", "value;with;separators");
  std::string value;
  EXPECT_TRUE(environmentVariable("LAUNCHER_TEST_SET", value));
  EXPECT_EQ(value, "value;with;separators");
  EXPECT_FALSE(environmentVariable("LAUNCHER_TEST_NEVER_SET", value));
}

}  // namespace
}  // namespace launcher::platform
