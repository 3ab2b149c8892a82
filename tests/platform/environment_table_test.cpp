// One table of %NAME% expansions run against the platform: the Windows
// function itself under wine64, and the launcher's own expansion on Linux.
#include "platform/environment.h"
#include "platform/text.h"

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
    // The launcher's own rules, which take over for texts too long for the
    // system's function, give the same.
    EXPECT_EQ(expandReferences(c.text, environmentVariable), c.expanded) << c.text;
  }
}

// The system's function takes at most 32K characters; a longer text is
// expanded whole, neither cut nor refused, also where it only grows past the
// limit through its references.
TEST(ExpandEnvironment, ExpandsTextsOfAnyLengthWhole) {
  setEnvironmentVariable("LAUNCHER_TEST_A", "1");
  setEnvironmentVariable("LAUNCHER_TEST_LONG", std::string(20000, 'v'));
  for (const std::size_t length : {32766u, 32767u, 40000u, 65535u, 65536u, 100000u}) {
    std::string text = std::string(length, 'x') + "%LAUNCHER_TEST_A%";
    ASSERT_TRUE(expandEnvironment(text)) << length;
    EXPECT_EQ(text, std::string(length, 'x') + "1") << length;
  }
  std::string twice = "%LAUNCHER_TEST_LONG%;%LAUNCHER_TEST_LONG%";
  ASSERT_TRUE(expandEnvironment(twice));
  EXPECT_EQ(twice, std::string(20000, 'v') + ";" + std::string(20000, 'v'));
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
