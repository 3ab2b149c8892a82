#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brand {
namespace {

using Strings = std::vector<std::pair<std::u16string, std::u16string>>;

TEST(Options, ReadsEveryOptionInAnyOrder) {
  const std::vector<std::string> arguments = {"--set-version-string",
                                              "ProductName",
                                              "Notes ü",
                                              "--set-icon",
                                              "first.ico",
                                              "app.exe",
                                              "--set-file-version",
                                              "2.1.0.0",
                                              "--set-requested-execution-level",
                                              "highestAvailable",
                                              "--set-product-version",
                                              "2.1",
                                              "--set-version-string",
                                              "LegalCopyright",
                                              "© 2026 日本",
                                              "--set-icon",
                                              "second.ico",
                                              "--set-version-string",
                                              "ProductName",
                                              "Notes",
                                              "--set-requested-execution-level",
                                              "asInvoker"};
  BrandOptions options;
  std::string error;
  ASSERT_TRUE(parseOptions(arguments, options, error)) << error;
  EXPECT_EQ(options.action, Action::kBrand);
  EXPECT_EQ(options.executable, "app.exe");
  EXPECT_EQ(options.icon, "second.ico");
  EXPECT_EQ(options.executionLevel, "asInvoker");
  EXPECT_EQ(options.version.fileVersion, (VersionNumbers{2, 1, 0, 0}));
  EXPECT_EQ(options.version.productVersion, (VersionNumbers{2, 1, 0, 0}));
  // The version strings as given, in order; a later one replaces an
  // earlier one when they are applied.
  EXPECT_EQ(options.version.strings, (Strings{{u"ProductName", u"Notes ü"},
                                              {u"FileVersion", u"2.1.0.0"},
                                              {u"ProductVersion", u"2.1"},
                                              {u"LegalCopyright", u"© 2026 日本"},
                                              {u"ProductName", u"Notes"}}));
}

TEST(Options, HelpAndVersionNeedNothingElse) {
  const std::pair<std::vector<std::string>, Action> cases[] = {
      {{"--help"}, Action::kHelp},
      {{"-h"}, Action::kHelp},
      {{"app.exe", "--version"}, Action::kVersion},
      {{"--version", "--no-such-option"}, Action::kVersion},
  };
  for (const auto& [arguments, action] : cases) {
    BrandOptions options;
    std::string error;
    EXPECT_TRUE(parseOptions(arguments, options, error)) << error;
    EXPECT_EQ(options.action, action);
  }
}

TEST(Options, AnExecutableThatLooksLikeAnOptionFollowsTwoDashes) {
  BrandOptions options;
  std::string error;
  ASSERT_TRUE(parseOptions({"--set-icon", "a.ico", "--", "-odd.exe"}, options, error)) << error;
  EXPECT_EQ(options.executable, "-odd.exe");
}

TEST(Options, RefusesMistakes) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "no executable given"},
      {{"--set-icon", "a.ico"}, "no executable given"},
      {{"app.exe"},
       "nothing to change: give --set-icon, --set-version-string, --set-file-version, "
       "--set-product-version or --set-requested-execution-level"},
      {{"app.exe", "other.exe", "--set-icon", "a.ico"},
       "more than one executable given: app.exe and other.exe"},
      {{"app.exe", "--set-title", "x"}, "unknown option --set-title"},
      {{"app.exe", "-i", "x"}, "unknown option -i"},
      {{"app.exe", "--set-icon"}, "--set-icon takes a value"},
      {{"app.exe", "--set-icon", ""}, "--set-icon takes a value"},
      {{"app.exe", "--set-version-string", "ProductName"},
       "--set-version-string takes a key and a text"},
      {{"app.exe", "--set-version-string", "", "x"},
       "--set-version-string needs a key that is not empty"},
      {{"app.exe", "--set-version-string", "ProductName", "\xC3("},
       "the key or the text of --set-version-string ProductName is not UTF-8"},
      {{"app.exe", "--set-requested-execution-level", "admin"},
       "unknown execution level \"admin\": it is asInvoker, highestAvailable or "
       "requireAdministrator"},
      {{"app.exe", "--set-file-version", "1.2.3.4.5"},
       "--set-file-version takes one to four numbers of at most 65535 separated by dots, not "
       "\"1.2.3.4.5\""},
      {{"app.exe", "--set-product-version", "65536"},
       "--set-product-version takes one to four numbers of at most 65535 separated by dots, not "
       "\"65536\""},
  };
  for (const auto& [arguments, message] : cases) {
    BrandOptions options;
    std::string error;
    EXPECT_FALSE(parseOptions(arguments, options, error)) << message;
    EXPECT_EQ(error, message);
  }
}

TEST(Options, VersionNumbersAreOneToFourNumbersOfSixteenBits) {
  const std::pair<const char*, VersionNumbers> valid[] = {
      {"2", {2, 0, 0, 0}},       {"2.1", {2, 1, 0, 0}},
      {"0.0.0.0", {0, 0, 0, 0}}, {"65535.65535.65535.65535", {65535, 65535, 65535, 65535}},
      {"01.002", {1, 2, 0, 0}},
  };
  for (const auto& [text, expected] : valid) {
    VersionNumbers numbers{};
    EXPECT_TRUE(parseVersionNumbers(text, numbers)) << text;
    EXPECT_EQ(numbers, expected) << text;
  }
  for (const char* text :
       {"", ".", "1.", ".1", "1..2", "1.2.3.4.5", "65536", "99999999999999999999", "-1", "+1",
        "1.-2", " 1", "1 ", "1.2a", "v1", "1,2"}) {
    VersionNumbers numbers{};
    EXPECT_FALSE(parseVersionNumbers(text, numbers)) << text;
  }
}

TEST(Options, TheUsageNamesEveryOption) {
  const std::string usage = usageText();
  for (const char* option :
       {"--set-icon", "--set-version-string", "--set-file-version", "--set-product-version",
        "--set-requested-execution-level", "--help", "--version"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace brand
