/*
 * Tests JavaVersion: parsing version text into up to four numbers plus a count of those read,
 * printing with toText and writtenText, comparison, inclusive version windows, matching against a
 * preferred version, and open bounds. Numbers the text lacks are set to a filler the caller
 * chooses, and these tests use 65535 for the open end of a maximum.
 */
#include "runtime/java_version.h"

#include <gtest/gtest.h>

#include <string>

namespace launcher {
namespace {

// Ignores the parse result, so a failed parse leaves whatever parse set.
JavaVersion version(const std::string& text, std::int32_t filler = 0) {
  JavaVersion value;
  value.parse(text, filler);
  return value;
}

// Builds a JavaVersion from four numbers and a count, which defaults to all four read.
JavaVersion numbers(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                    std::int32_t count = 4) {
  return {{a, b, c, d}, count};
}

TEST(JavaVersionParse, ReadsUpToFourNumbersAndFillsTheRest) {
  struct Case {
    std::string text;
    std::int32_t filler;
    JavaVersion expected;
    bool result;
  };
  // Leading text such as jdk- is skipped, any non-digit separates numbers and empty fields are
  // skipped, so "1..6" reads two numbers. Anything beyond four numbers is dropped and leading
  // zeros are allowed. A number above 2147483647 fails the whole parse, which then sets every
  // number and the count to zero.
  const Case cases[] = {
      {"1.6.0_03", 0, numbers(1, 6, 0, 3, 4), true},
      {"1.6", 0, numbers(1, 6, 0, 0, 2), true},
      {"1.6", 65535, numbers(1, 6, 65535, 65535, 2), true},
      {"1.6.0", 65535, numbers(1, 6, 0, 65535, 3), true},
      {"jdk-1.5.0_10", 0, numbers(1, 5, 0, 10, 4), true},
      {"1.6.0_03-b05", 0, numbers(1, 6, 0, 3, 4), true},
      {"1..6", 0, numbers(1, 6, 0, 0, 2), true},
      {"17.0.15+6", 0, numbers(17, 0, 15, 6, 4), true},
      {"", 65535, numbers(0, 0, 0, 0, 0), false},
      {"any", 65535, numbers(0, 0, 0, 0, 0), false},
      {"2147483647", 0, numbers(2147483647, 0, 0, 0, 1), true},
      {"1.2147483648", 0, numbers(0, 0, 0, 0, 0), false},
      {"99999999999999999999", 0, numbers(0, 0, 0, 0, 0), false},
      {"007", 0, numbers(7, 0, 0, 0, 1), true},
  };
  for (const Case& c : cases) {
    // Starting from all nines shows that parse overwrites every number, also when it fails.
    JavaVersion value = numbers(9, 9, 9, 9, 4);
    EXPECT_EQ(value.parse(c.text, c.filler), c.result) << c.text;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(value.numbers[i], c.expected.numbers[i]) << c.text << " number " << i;
    }
    EXPECT_EQ(value.count, c.expected.count) << c.text;
  }
}

TEST(JavaVersionToText, DropsTrailingZerosAndOpenFillers) {
  struct Case {
    JavaVersion value;
    const char* text;
  };
  const Case cases[] = {
      {numbers(1, 6, 0, 3), "1.6.0.3"},     {numbers(1, 6, 0, 0), "1.6"},
      {numbers(1, 0, 0, 0), "1.0"},         {numbers(1, 6, 65535, 65535), "1.6"},
      {numbers(1, 0, 0, 3), "1.0.0.3"},     {numbers(0, 0, 0, 5), "0.0.0.5"},
      {numbers(0, 0, 0, 0), "0.0.0.0"},     {numbers(65535, 65535, 65535, 65535), "0.0.0.0"},
      {numbers(65535, 0, 0, 0), "0.0.0.0"}, {numbers(25, 0, 0, 0), "25.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.toText(), c.text);
  }
}

TEST(JavaVersionWrittenText, KeepsTheNumbersTheTextGaveWithoutFillers) {
  struct Case {
    JavaVersion value;
    const char* text;
  };
  // Prints the numbers the text gave, trimming trailing zeros down to two numbers but never adding
  // any: "17" stays 17, while "17.0.0" becomes 17.0. With a count of 0 it prints the numbers
  // without their fillers.
  const Case cases[] = {
      {version("11", JavaVersion::kOpenFiller), "11"},
      {version("17"), "17"},
      {version("1.6", JavaVersion::kOpenFiller), "1.6"},
      {version("1.6.0", JavaVersion::kOpenFiller), "1.6"},
      {version("16.0"), "16.0"},
      {version("17.0.0"), "17.0"},
      {version("1.6.0_10"), "1.6.0.10"},
      {version("jdk-17.0.2+8"), "17.0.2.8"},
      {numbers(1, 6, 65535, 65535, 0), "1.6"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.writtenText(), c.text) << c.value.toText();
  }
}

TEST(JavaVersionCompare, ComparesNumbersNotTextAndIgnoresCounts) {
  EXPECT_EQ(JavaVersion::compare(version("1.6.0.10"), version("1.6.0.9")), 1);
  EXPECT_EQ(JavaVersion::compare(version("1.6.0.9"), version("1.6.0.10")), -1);
  EXPECT_EQ(JavaVersion::compare(version("1.6"), version("1.6.0.0")), 0);
  EXPECT_TRUE(JavaVersion::sameNumbers(version("1.6"), version("1.6.0_00")));
  EXPECT_FALSE(JavaVersion::sameNumbers(version("1.6"), version("1.6", 65535)));
}

TEST(JavaVersionWindow, BothBoundsAreInclusive) {
  const JavaVersion maximum = version("1.6", 65535);
  const JavaVersion minimum = version("1.6");
  EXPECT_TRUE(JavaVersion::inWindow(version("1.6.0_03"), minimum, maximum));
  EXPECT_TRUE(JavaVersion::inWindow(version("1.6"), minimum, maximum));
  EXPECT_FALSE(JavaVersion::inWindow(version("1.7"), minimum, maximum));
  EXPECT_FALSE(JavaVersion::inWindow(version("1.5.0_22"), minimum, maximum));
  // A default JavaVersion is all zero, so as a maximum it admits nothing but 0.0.0.0.
  EXPECT_FALSE(JavaVersion::inWindow(version("1.5"), JavaVersion::openLowerBound(), JavaVersion{}))
      << "an absent maximum admits nothing above 0.0.0.0";
  EXPECT_TRUE(JavaVersion::inWindow(version("25"), JavaVersion::openLowerBound(),
                                    JavaVersion::openUpperBound()));
}

TEST(JavaVersionPreferred, MatchesAsFarAsTheEntryWent) {
  struct Case {
    const char* runtime;
    const char* preferred;
    bool matches;
  };
  // The runtime must equal the preferred version in as many numbers as the preferred text gave, so
  // 1.6.0_03 matches 1.6 but 1 does not. A preferred entry that read nothing matches only a
  // runtime whose numbers are all zero, which is what a failed parse leaves.
  const Case cases[] = {
      {"1.6", "1.6", true},
      {"1.6.0_03", "1.6", true},
      {"1", "1.6", false},
      {"1.7.0", "1", true},
      {"1.6.0_03", "1.6.0_03", true},
      {"1.6.0_04", "1.6.0_03", false},
      {"1.6.0", "1.6.0_00", true},
      {"1.6", "", false},
      {"", "", true},
      {"any", "none", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JavaVersion::matchesPreferred(version(c.runtime), version(c.preferred)), c.matches)
        << c.runtime << " against " << c.preferred;
  }
}

TEST(JavaVersionOpenBound, AllZeroOrAllOpen) {
  // An open bound has every number 0 or every number 65535. Three 65535s followed by a 0 are not
  // open.
  EXPECT_TRUE(JavaVersion{}.isOpenBound());
  EXPECT_TRUE(JavaVersion::openLowerBound().isOpenBound());
  EXPECT_TRUE(JavaVersion::openUpperBound().isOpenBound());
  EXPECT_FALSE(version("1.6", 65535).isOpenBound());
  EXPECT_FALSE(numbers(65535, 65535, 65535, 0).isOpenBound());
}

}  // namespace
}  // namespace launcher
