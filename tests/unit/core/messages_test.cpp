/*
 * Tests the message helpers. printError wraps a text in the "Error: " frame. loadMessage picks a
 * text from the message table by id and by the fake's language. formatText fills %s and %d as
 * snprintf would. The table keeps the same placeholders in every language.
 */
#include "core/messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "platform/message_table.h"

namespace launcher {
namespace {

// Returns exactly what printError wrote to stdout.
std::string printed(const std::string& text) {
  testing::internal::CaptureStdout();
  printError(text);
  return testing::internal::GetCapturedStdout();
}

// The frame is "Error: ", then the text, then a blank and a line feed. Percent signs are copied as
// they are, and an empty text gives two blanks before the line feed.
TEST(PrintError, WrapsTheTextInTheFrameWithoutInterpretingIt) {
  EXPECT_EQ(printed("Main class was not specified in INI file."),
            "Error: Main class was not specified in INI file. \n");
  EXPECT_EQ(printed("100%s done %d"), "Error: 100%s done %d \n");
  EXPECT_EQ(printed(""), "Error:  \n");
}

TEST(PrintError, ATextEndingInALineFeedLeavesALineWithOneBlank) {
  fake::reset();
  const std::string text = formatText(loadMessage(MessageId::WindowsException),
                                      loadMessage(MessageId::ModulePathFailed).c_str(), 5);
  EXPECT_EQ(printed(text),
            "Error: Windows exception: failed to get the module path (errno = 5).\n \n");

  const std::string vm = formatText(loadMessage(MessageId::JniException),
                                    loadMessage(MessageId::CreateVmFailed).c_str(),
                                    loadMessage(MessageId::ReasonMemory).c_str());
  EXPECT_EQ(printed(vm),
            "Error: JNI exception: failed to create the Java VM\nReason: not enough memory.\n \n");
}

// Ids with no entry yield an empty string rather than a text from another id.
TEST(LoadMessage, FollowsTheLanguageAndYieldsNothingForUnknownIds) {
  fake::reset();
  EXPECT_EQ(loadMessage(MessageId::NoMainClass), "Main class was not specified in INI file.");
  fake::state().language = fake::Language::German;
  EXPECT_EQ(loadMessage(MessageId::NoMainClass), "Main class in der INI-Datei nicht spezifiziert.");
  fake::state().language = fake::Language::Spanish;
  EXPECT_EQ(loadMessage(MessageId::ModulePathFailed),
            "no obtuvo la via del m\xC3\xB3"
            "dulo");
  EXPECT_EQ(loadMessage(static_cast<MessageId>(204)), "");
  EXPECT_EQ(loadMessage(static_cast<MessageId>(231)), "");
}

TEST(FormatText, FillsPlaceholdersToTheExactLength) {
  // The 5000-character argument shows that the result grows to the full filled length and is not
  // cut off.
  const std::string longArgument(5000, 'x');
  EXPECT_EQ(formatText("Could not find the main class %s.\n", longArgument.c_str()),
            "Could not find the main class " + longArgument + ".\n");
  EXPECT_EQ(formatText("version between %s and %s", "1.5", "1.6"), "version between 1.5 and 1.6");
}

// The launcher fills its texts itself; for the conversions a text may hold
// the result must be printf's, byte for byte.
TEST(FormatText, FillsAsPrintfDoes) {
  struct Case {
    const char* format;
    const char* text;
    int number;
  };
  // Each format takes one string and then one int. -2147483647 - 1 writes the smallest int without
  // a literal that overflows. "%%" must become a single percent sign, and UTF-8 bytes must pass
  // through untouched.
  const Case cases[] = {
      {"Windows exception: %s (errno = %d).\n", "failed to get the module path", 5},
      {"%s%d", "", -2147483647 - 1},
      {"100%% of %s at %d%%", "x", 0},
      {"\xC3\xBC %s \xC3\xB1 %d", "\xE6\x97\xA5", -7},
  };
  for (const Case& c : cases) {
    char expected[256];
    (void)std::snprintf(expected, sizeof expected, c.format, c.text, c.number);
    EXPECT_EQ(formatText(c.format, c.text, c.number), expected) << c.format;
  }
}

// Every language must take the same arguments in the same order, or a
// translated message would read the wrong argument as a string.
std::vector<std::string> placeholders(const char* text) {
  // Takes each '%' together with the character after it, then skips that character, so "100%% of
  // %s" yields {"%%", "%s"}. A '%' at the very end is ignored.
  std::vector<std::string> found;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '%' && p[1] != '\0') {
      found.emplace_back(p, 2);
      ++p;
    }
  }
  return found;
}

TEST(MessageCatalogue, EveryLanguageHasTheSamePlaceholders) {
  // Without this check, an empty table would pass the loop below with nothing tested.
  ASSERT_GT(kMessageTableSize, 0);
  for (int i = 0; i < kMessageTableSize; ++i) {
    const MessageTableEntry& entry = kMessageTable[i];
    // The id is printed with a failure, so the broken entry can be found.
    EXPECT_EQ(placeholders(entry.german), placeholders(entry.english)) << entry.id;
    EXPECT_EQ(placeholders(entry.spanish), placeholders(entry.english)) << entry.id;
  }
}

}  // namespace
}  // namespace launcher
