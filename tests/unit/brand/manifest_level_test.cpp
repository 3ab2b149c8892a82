#include "manifest_level.h"

#include <gtest/gtest.h>

#include <string>

#include "unit/brand/brand_fixtures.h"

namespace brand {
namespace {

std::string withLevel(std::string_view manifest, std::string_view level) {
  Bytes bytes = fixtures::bytesOf(manifest);
  std::string error;
  EXPECT_TRUE(setExecutionLevel(bytes, level, error)) << error;
  return std::string(bytes.begin(), bytes.end());
}

TEST(ManifestLevel, ChangesOnlyTheLevelOfTheLaunchersManifest) {
  const Bytes original = fixtures::readSourceFile("res/launcher.manifest");
  const std::string text(original.begin(), original.end());
  ASSERT_NE(text.find("level=\"asInvoker\""), std::string::npos);
  for (const char* level : {"requireAdministrator", "highestAvailable", "asInvoker"}) {
    std::string expected = text;
    expected.replace(expected.find("asInvoker"), 9, level);
    EXPECT_EQ(withLevel(text, level), expected);
  }
}

TEST(ManifestLevel, FindsTheElementHoweverItIsWritten) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      // A namespace prefix, single quotes, blanks around the equals sign.
      {"<ms_asmv2:requestedExecutionLevel level='asInvoker' uiAccess='false'/>",
       "<ms_asmv2:requestedExecutionLevel level='requireAdministrator' uiAccess='false'/>"},
      {"<requestedExecutionLevel uiAccess=\"false\"\n   level = "
       "\"asInvoker\"></requestedExecutionLevel>",
       "<requestedExecutionLevel uiAccess=\"false\"\n   level = "
       "\"requireAdministrator\"></requestedExecutionLevel>"},
      // A comment that shows an example is no element; neither is an
      // attribute that merely ends in "level".
      {"<!-- <requestedExecutionLevel level=\"highestAvailable\"/> -->"
       "<requestedExecutionLevel uiLevel=\"x\" level=\"asInvoker\"/>",
       "<!-- <requestedExecutionLevel level=\"highestAvailable\"/> -->"
       "<requestedExecutionLevel uiLevel=\"x\" level=\"requireAdministrator\"/>"},
      {"<?xml version=\"1.0\"?><![CDATA[<requestedExecutionLevel level=\"a\"/>]]>"
       "<requestedExecutionLevel level=\"\"/>",
       "<?xml version=\"1.0\"?><![CDATA[<requestedExecutionLevel level=\"a\"/>]]>"
       "<requestedExecutionLevel level=\"requireAdministrator\"/>"},
  };
  for (const auto& [manifest, expected] : cases) {
    EXPECT_EQ(withLevel(manifest, "requireAdministrator"), expected);
  }
}

TEST(ManifestLevel, RefusesAManifestWithoutALevelOrNotInUtf8) {
  const std::pair<Bytes, std::string> cases[] = {
      {fixtures::bytesOf("<assembly><trustInfo/></assembly>"),
       "the manifest requests no execution level: it has no requestedExecutionLevel element with "
       "a level attribute"},
      {fixtures::bytesOf("<!-- <requestedExecutionLevel level=\"asInvoker\"/> -->"),
       "the manifest requests no execution level: it has no requestedExecutionLevel element with "
       "a level attribute"},
      {fixtures::bytesOf("<requestedExecutionLevel level=\"asInvoker"),
       "the manifest's requestedExecutionLevel element is not well formed"},
      {fixtures::bytesOf("<requestedExecutionLevel level/>"),
       "the manifest's requestedExecutionLevel element is not well formed"},
      {{0xFF, 0xFE, '<', 0, 'a', 0, '/', 0, '>', 0}, "the manifest is not UTF-8 text"},
  };
  for (const auto& [manifest, message] : cases) {
    Bytes bytes = manifest;
    std::string error;
    EXPECT_FALSE(setExecutionLevel(bytes, "asInvoker", error));
    EXPECT_EQ(error, message);
    EXPECT_EQ(bytes, manifest);
  }
}

TEST(ManifestLevel, KnowsTheThreeLevels) {
  EXPECT_TRUE(isExecutionLevel("asInvoker"));
  EXPECT_TRUE(isExecutionLevel("highestAvailable"));
  EXPECT_TRUE(isExecutionLevel("requireAdministrator"));
  EXPECT_FALSE(isExecutionLevel("AsInvoker"));
  EXPECT_FALSE(isExecutionLevel(""));
}

}  // namespace
}  // namespace brand
